#pragma once
// Pictures that markup names by file: where the file is, and each file read
// and decoded once for all the elements that show it. Markup may only show
// pictures from inside the project's folder, and its pictures together may
// only take so much memory.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "controls/HtmlSurface.h"

namespace orb {

// The file an img src names: behind basePath unless it holds a drive (":"),
// with "\" for every "/". None when the file would lie outside basePath's
// folder (a ".." step, another drive or folder, a device name) or when there
// is no basePath to hold it.
std::optional<std::wstring> htmlPicturePath(std::wstring_view basePath, std::wstring_view src);

class HtmlPictureStore {
public:
    // All pictures of one markup text (its table cells included) together.
    static constexpr uint64_t kBudgetBytes = uint64_t(64) << 20;
    static constexpr size_t kMaxFiles = 256;

    explicit HtmlPictureStore(HtmlMeasurer& measurer) : measurer_(measurer) {}
    // None for a file that cannot be read or decoded, or beyond the budget.
    std::shared_ptr<const HtmlPicture> picture(const std::wstring& path);

private:
    HtmlMeasurer& measurer_;
    std::map<std::wstring, std::shared_ptr<const HtmlPicture>> files_;
    uint64_t usedBytes_ = 0;
};

}  // namespace orb
