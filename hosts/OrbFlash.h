#pragma once
// A page control that plays a Flash movie through the system's player control,
// inside a frame of its own. Control-interaction actions find it by its IAName
// and open, play, pause and rewind the movie.
#include <cstdint>
#include <string>

#include "core/Control.h"
#include "hosts/HostedView.h"

namespace orb {

enum class TOrbFlashQuality : int32_t { afqLow, afqMedium, afqHigh };
enum class TOrbFlashScale : int32_t { afsShowAll, afsStretch, afsNoScale };
const EnumType& flashQualityType();
const EnumType& flashScaleType();

class TOrbFlash : public HostedView {
public:
    explicit TOrbFlash(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    const std::wstring& movie() const { return movie_; }
    // Opens it, stopped.
    void setMovie(const std::wstring& v);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color v);
    int32_t borderWidth() const { return borderWidth_; }
    void setBorderWidth(int32_t v);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color v);
    bool designMode() const override { return designMode_; }
    void setDesignMode(bool v) override;
    TOrbFlashQuality quality() const { return quality_; }
    void setQuality(TOrbFlashQuality v);
    TOrbFlashScale scale() const { return scale_; }
    void setScale(TOrbFlashScale v);
    bool loop() const { return loop_; }
    void setLoop(bool v);
    bool showMenu() const { return showMenu_; }
    void setShowMenu(bool v);

    // What control-interaction actions ask; nothing happens without a player.
    void open(const std::wstring& movie);
    void play();
    void pause();
    void toggle();
    void rewind();
    void interact(std::wstring_view verb, const std::wstring& parameter) override;

    // Whether leaving design mode starts the movie.
    bool playOnStart = true;
    bool autoPause = false;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

protected:
    TextId missingTextId() const override { return TextId::NoFlashMessage; }
    const wchar_t* downloadAddress() const override;
    void showingChanged() override;

private:
    void repaint() { notify(ControlChange::Repaint); }
    bool playing();

    std::wstring movie_;
    TOrbFlashQuality quality_ = TOrbFlashQuality::afqHigh;
    TOrbFlashScale scale_ = TOrbFlashScale::afsShowAll;
    bool loop_ = false, showMenu_ = true;
    Color backgroundColor_ = kClWhite;
    int32_t borderWidth_ = 1;
    Color borderColor_ = 0xFFCF90;
    bool designMode_ = false;
};

}  // namespace orb
