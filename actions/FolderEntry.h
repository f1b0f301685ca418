#pragma once
// A folder's entries, as the file system lists them, behind an interface that
// tests answer from a table.
#include <string>
#include <vector>

namespace orb {

struct FolderEntry {
    std::wstring name;
    bool isFolder = false;
};

class FolderLister {
public:
    virtual ~FolderLister() = default;
    // folder ends with "\"; a folder that does not exist has no entries.
    virtual std::vector<FolderEntry> list(const std::wstring& folder) = 0;
};

}  // namespace orb
