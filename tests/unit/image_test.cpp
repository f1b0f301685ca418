// Where an image puts its picture, and how an animated GIF steps through its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AllocationProbe.h"
#include "FakeActionSystem.h"
#include "TestSupport.h"
#include "controls/OrbCoolLabel.h"
#include "controls/OrbImage.h"
#include "core/Picture.h"
#include "fixtures/pictures/PictureFiles.h"

using namespace orb;
using namespace orb::test;

namespace {

// Creates the graphic by its registered class name and gives it the whole file; the returned
// pointer carries ownership, which the tests hand on to a picture's setGraphic.
std::unique_ptr<Graphic> gifGraphic(const Bytes& file) {
    auto g = GraphicRegistry::instance().create("TGIFImage");
    g->setFileBytes(file);
    return g;
}

// A 2 x 1 GIF of one frame per delay (in hundredths of a second).
Bytes animation(const std::vector<int>& delaysCs, int transparentIndex = -1) {
    std::vector<std::pair<std::vector<uint8_t>, int>> frames;
    // Frame i colours its first pixel with palette index i % 3 and its second with index 3, so
    // index 3 is in every frame and the delays follow the list's order; for delays {0, 2, 3000}
    // the frames are {0,3}, {1,3} and {2,3}.
    for (size_t i = 0; i < delaysCs.size(); ++i) frames.push_back({{uint8_t(i % 3), 3}, delaysCs[i]});
    return gifFile(2, 1, frames, 0, 0, transparentIndex);
}

}  // namespace

TEST(Image, WhereThePictureGoes) {
    struct Case {
        const char* name;
        bool stretch, keepAspect, center;
        int width, height, margin, picW, picH;
        IntRect expected;
    };
    // Worked numbers: centred inside a margin of 10, the inside is 200 x 200, so a 200 x 100
    // picture sits (200 - 100) / 2 = 50 below its top, at 60..160; a 201 x 101 picture in a 100 x
    // 100 control starts at (100 - 201) / 2 = -50 and (100 - 101) / 2 = 0, halves rounded toward
    // zero; with the aspect kept, 100 x 200 in a 200 x 100 inside scales by one half to 50 x 100
    // and is centred at 10 + 75 = 85 even with Center off.
    const Case cases[] = {
        {"at the margin", false, false, false, 220, 220, 10, 200, 100, {10, 10, 210, 110}},
        {"centred inside the margin", false, false, true, 220, 220, 10, 200, 100, {10, 60, 210, 160}},
        {"centred when larger than the control", false, false, true, 100, 100, 0, 201, 101, {-50, 0, 151, 101}},
        {"stretched over the inside", true, false, false, 220, 220, 10, 200, 100, {10, 10, 210, 210}},
        {"stretched, the width fills", true, true, false, 220, 220, 10, 200, 100, {10, 60, 210, 160}},
        {"stretched, the height fills", true, true, false, 220, 120, 10, 100, 200, {85, 10, 135, 110}},
        {"stretch wins over centre", true, false, true, 100, 50, 0, 10, 10, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        TOrbImage image(nullptr);
        // AutoSize is off so the case's bounds stay as set, and only they and the margin decide
        // the rectangle.
        image.setAutoSize(false);
        image.setBounds(0, 0, c.width, c.height);
        image.setMargin(c.margin);
        image.setStretch(c.stretch);
        image.setKeepAspectRatio(c.keepAspect);
        image.setCenter(c.center);
        EXPECT_EQ(image.pictureRect(c.picW, c.picH), c.expected) << c.name;
    }
}

TEST(Image, AnimatedGifFramesShowForTheirClampedDelays) {
    TOrbImage image(nullptr);
    int changes = 0;
    image.onChange = [&](TOrbImage&) { ++changes; };
    // 0, 20 and 30000 ms.
    image.pic.setGraphic(gifGraphic(animation({0, 2, 3000})));
    // Setting one graphic raised OnChange exactly once.
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(image.animated());
    // Delays are given in hundredths: 0 and 2 become 0 and 20 ms and are raised to 50, while 3000
    // becomes 30000 ms and is lowered to 10000; an index past the last frame reports 0, and
    // advancing from the last frame wraps to the first.
    EXPECT_EQ(image.frameDelay(0), 50);
    EXPECT_EQ(image.frameDelay(1), 50);
    EXPECT_EQ(image.frameDelay(2), 10000);
    EXPECT_EQ(image.frameDelay(3), 0);
    EXPECT_EQ(image.frameIndex(), 0);
    for (int expected : {1, 2, 0}) {
        image.advanceFrame();
        EXPECT_EQ(image.frameIndex(), expected);
    }
    // The size is the GIF's logical screen.
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.height(), 1);

    // One frame is a still picture; a new picture starts at the first frame.
    image.advanceFrame();
    // The index was moved to 1 just before, so the 0 checked below shows the new picture reset it;
    // its single frame of 100 ms still reports a delay of 0 because it is not animated.
    image.pic.setGraphic(gifGraphic(animation({10})));
    EXPECT_FALSE(image.animated());
    EXPECT_EQ(image.frameIndex(), 0);
    EXPECT_EQ(image.frameDelay(0), 0);
}

TEST(Image, AGifBringsItsOwnTransparency) {
    TOrbImage image(nullptr);
    // Index 3 is the second pixel of every frame, so the GIF's transparent colour turns
    // Transparent on; the GIF after it, with none, turns it off again.
    image.pic.setGraphic(gifGraphic(animation({10}, 3)));
    EXPECT_TRUE(image.transparent());
    image.pic.setGraphic(gifGraphic(animation({10})));
    EXPECT_FALSE(image.transparent());
    // Other pictures leave the author's choice alone.
    image.setTransparent(true);
    // An empty TBitmap graphic, which brings no transparency of its own, so the true set just
    // before must survive it.
    auto png = GraphicRegistry::instance().create("TBitmap");
    image.pic.setGraphic(std::move(png));
    EXPECT_TRUE(image.transparent());
}

// The image and the cool label share the handle behaviour.
TEST(Image, AsAHandleAnImageOrCoolLabelDragsTheMainWindowUnlessFullScreen) {
    using Maker = TOrbActionControl& (*)(TOrbForm&, bool wmHandle);
    // Each maker inserts its control into the form, which then owns it, and returns it as the
    // action-control base the cases drive.
    const Maker makers[] = {
        [](TOrbForm& form, bool wmHandle) -> TOrbActionControl& {
            auto& image = static_cast<TOrbImage&>(form.insertComponent(std::make_unique<TOrbImage>(&form)));
            image.wmHandle = wmHandle;
            return image;
        },
        [](TOrbForm& form, bool wmHandle) -> TOrbActionControl& {
            auto& label = static_cast<TOrbCoolLabel&>(form.insertComponent(std::make_unique<TOrbCoolLabel>(&form)));
            label.wmHandle = wmHandle;
            return label;
        },
    };
    struct Case {
        bool wmHandle;
        MouseButton button;
        TOrbWindowStyle style;
        bool drags;
    };
    // Only the left button on a wmHandle control drags, and not while the window is full screen; a
    // right click, or wmHandle false, never does.
    const Case cases[] = {
        {true, MouseButton::Left, TOrbWindowStyle::awsNormal, true},
        {true, MouseButton::Left, TOrbWindowStyle::awsShaped, true},
        {true, MouseButton::Left, TOrbWindowStyle::awsFullScreen, false},
        {true, MouseButton::Right, TOrbWindowStyle::awsNormal, false},
        {false, MouseButton::Left, TOrbWindowStyle::awsNormal, false},
    };
    for (Maker make : makers)
        for (const Case& c : cases) {
            auto form = orbtest::newMainWindow();
            orbtest::FakeActionSystem system{*form};
            // The effects point at a system local to this iteration; they are cleared at its end,
            // before the system is destroyed, which happens ahead of the form because the form was
            // declared first.
            form->setEffects(&system);
            form->setWindowStyle(c.style);
            TOrbActionControl& control = make(*form, c.wmHandle);
            control.setParent(form.get());
            control.mouseDown(c.button, MouseState{}, 5, 5);
            // A drag shows up as a "drag" entry in the fake system's log.
            const bool dragged = std::find(system.log.begin(), system.log.end(), L"drag") != system.log.end();
            EXPECT_EQ(dragged, c.drags) << control.classInfo().name << c.wmHandle << int(c.button) << int(c.style);
            form->setEffects(nullptr);
        }
}

TEST(Image, APictureIsSizedFromItsHeaderAndDecodedOnlyWhenFirstNeeded) {
    auto graphic = GraphicRegistry::instance().create("TBitmap");
    // A 1600 x 1200 bitmap whose left half, x < 800, takes the first colour and the right half the
    // second; decoded at four bytes a pixel it needs 1600 * 1200 * 4 = 7,680,000 bytes.
    graphic->setFileBytes(bmpFile(1600, 1200, [](int x, int) { return x < 800 ? 0xFF0000u : 0x0000FFu; }));
    TOrbImage image(nullptr);
    size_t whileLoading = 0;
    {
        // The probe lives only while the picture is set, so its reading covers loading alone.
        orbtest::LargestAllocation probe;
        image.pic.setGraphic(std::move(graphic));
        whileLoading = probe.bytes();
    }
    EXPECT_EQ(image.width(), 1600);  // AutoSize had the size without the pixels
    EXPECT_EQ(image.height(), 1200);
    EXPECT_LT(whileLoading, size_t{1600} * 1200 * 4) << "decoded while loading";
    orbtest::LargestAllocation probe;
    // Asking for the decoded image is what decodes it, so the second probe must now see an
    // allocation at least as large as the full pixel buffer.
    ASSERT_NE(image.decoded(), nullptr);
    EXPECT_GE(probe.bytes(), size_t{1600} * 1200 * 4);
    // x = 1000 lies in the right half, so the pixel there must be the second colour, which checks
    // that columns kept their order through decoding.
    EXPECT_EQ(image.decoded()->frames[0].image.pixel(1000, 10), argb(255, 0, 0, 255));
}
