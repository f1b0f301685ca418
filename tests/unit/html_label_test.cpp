// The HTML label's behaviour on a main window whose action system writes
// down what it is asked: clicks on links go through the dispatcher, the
// pointer turns to a hand over links only, and a new size wraps anew.
#include <gtest/gtest.h>

#include "FakeActionSystem.h"
#include "HtmlTestSurface.h"
#include "app/OrbForm.h"
#include "controls/OrbHtmlLabel.h"

using namespace orb;

namespace {

struct HtmlLabelOnForm : ::testing::Test {
    HtmlLabelOnForm() {
        form.pageCount = 2;
        form.pages.lines = {L"Start", L"Second", L"Third"};
        form.setActivePage(0);
        label.setParent(&form);
        label.setMeasurer(measurer);
        label.setHtml({L"plain <a href=\"orb://page/Second\">next</a>", L"<a href=\"orb://exit\">bye</a>"});
    }
    ~HtmlLabelOnForm() override { label.setParent(nullptr); }
    // Where a word of the label stands, a little inside it.
    std::pair<int32_t, int32_t> at(std::wstring_view word) const {
        for (const auto& e : label.renderer().Elements())
            if (auto* t = dynamic_cast<const aText*>(e.get()); t && t->word() == word) return {t->X + 2, t->Y + 2};
        ADD_FAILURE() << "no word";
        return {-1, -1};
    }
    void clickAt(std::wstring_view word) {
        auto [x, y] = at(word);
        label.mouseMove(MouseState{}, x, y);
        label.mouseDown(MouseButton::Left, MouseState{}, x, y);
        label.click();
        label.mouseUp(MouseButton::Left, MouseState{}, x, y);
    }

    TOrbForm form{nullptr};
    orbtest::FakeActionSystem system{form};
    std::shared_ptr<orbtest::FixedMeasurer> measurer = std::make_shared<orbtest::FixedMeasurer>();
    TOrbHtmlLabel label{&form};
};

}  // namespace

TEST_F(HtmlLabelOnForm, ClickOnACommandLinkReachesTheDispatcher) {
    clickAt(L"next");
    EXPECT_EQ(form.activePage(), 1);
    clickAt(L"bye");
    EXPECT_EQ(system.log, std::vector<std::wstring>{L"close"});
}

TEST_F(HtmlLabelOnForm, ClickOnPlainTextOrEmptySpaceDoesNothing) {
    clickAt(L"plain");
    label.mouseMove(MouseState{}, 190, 110);
    label.click();
    EXPECT_EQ(form.activePage(), 0);
    EXPECT_TRUE(system.log.empty());
    label.setHtml({});
    label.mouseMove(MouseState{}, 10, 10);
    label.click();
    EXPECT_TRUE(system.log.empty());
}

TEST_F(HtmlLabelOnForm, ShowsAHandOverLinksOnly) {
    auto [lx, ly] = at(L"next");
    EXPECT_EQ(label.cursorAt(lx, ly), kCrHandPoint);
    auto [px, py] = at(L"plain");
    EXPECT_EQ(label.cursorAt(px, py), std::nullopt);
    // The project's own hot cursor, when it has one.
    const uint8_t cursorBytes[] = {0, 0, 2, 0, 1, 0};
    form.orbHotCursor.setData(cursorBytes, sizeof cursorBytes);
    EXPECT_EQ(label.cursorAt(lx, ly), kSlotHotCursor);
}

TEST_F(HtmlLabelOnForm, WrapsAgainWhenResized) {
    auto [x1, y1] = at(L"next");
    label.setWidth(60);
    auto [x2, y2] = at(L"next");
    EXPECT_LT(x2, x1);
    EXPECT_GT(y2, y1);
    EXPECT_EQ(label.renderer().Width, 60);
}

TEST_F(HtmlLabelOnForm, ColoursReachTheRendererAndItsCells) {
    label.setHtml({L"<table><tr><td><a href=x>in</a></td></tr></table>"});
    label.setLinkColor(0x000000FF);
    EXPECT_EQ(label.renderer().linkColor(), 0x000000FF);
    ASSERT_NE(label.renderer().cellRenderer(0), nullptr);
    EXPECT_EQ(label.renderer().cellRenderer(0)->linkColor(), 0x000000FF);
}
