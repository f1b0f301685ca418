#pragma once
// A page control that plays a Flash movie through the system's player control,
// inside a frame of its own. Control-interaction actions find it by its IAName
// and open, play, pause and rewind the movie.
#include <cstdint>
#include <string>

#include "core/Control.h"

namespace orb {

enum class TOrbFlashQuality : int32_t { afqLow, afqMedium, afqHigh };
enum class TOrbFlashScale : int32_t { afsShowAll, afsStretch, afsNoScale };
const EnumType& flashQualityType();
const EnumType& flashScaleType();

class TOrbFlash : public WinControl {
public:
    explicit TOrbFlash(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    const std::wstring& movie() const { return movie_; }
    void setMovie(const std::wstring& v);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color v);
    int32_t borderWidth() const { return borderWidth_; }
    void setBorderWidth(int32_t v);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color v);
    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override;

    TOrbFlashQuality quality = TOrbFlashQuality::afqHigh;
    TOrbFlashScale scale = TOrbFlashScale::afsShowAll;
    // Whether leaving design mode starts the movie.
    bool play = true;
    bool loop = false, showMenu = true, autoPause = false;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

private:
    void repaint() { notify(ControlChange::Repaint); }

    std::wstring movie_;
    Color backgroundColor_ = kClWhite;
    int32_t borderWidth_ = 1;
    Color borderColor_ = 0xFFCF90;
    bool designMode_ = false;
};

}  // namespace orb
