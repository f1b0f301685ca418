/*
 * Implements the two comment showers and the routine that feeds them. UpdateCommentShowers takes
 * one pass over the owner's components to find the first shower and its parent, works out the hint
 * text and graphic comment of the control under the pointer, then takes a second pass handing them
 * to every shower. The text shower's setters all go through storeAndShow, so only real changes
 * repaint; the graphic shower is a TOrbImage with its own size and class name.
 */
#include "controls/OrbCommentShower.h"

#include "actions/HintTracker.h"

namespace orb {

namespace {

// Each graphic shower gets its own graphic rebuilt from the comment's file bytes rather than the
// action control's. An empty picture, or a class the registry cannot create, gives null.
std::unique_ptr<Graphic> copyOf(const Picture& picture) {
    if (picture.empty()) return nullptr;
    auto copy = GraphicRegistry::instance().create(picture.graphicClassName());
    if (copy) copy->setFileBytes(picture.graphic()->fileBytes());
    return copy;
}

}  // namespace

void UpdateCommentShowers(const Component& owner, const Control* underPointer) {
    // Only the parent of the first shower found decides which controls count; showers on other
    // parents still receive the result.
    const WinControl* page = nullptr;
    bool found = false;
    for (const auto& component : owner.components()) {
        auto* c = dynamic_cast<const Control*>(component.get());
        if (c && (dynamic_cast<const TOrbCommentShower*>(c) || dynamic_cast<const TOrbGraphicCommentShower*>(c))) {
            page = c->parent();
            found = true;
            break;
        }
    }
    if (!found) return;
    // A null pointer control, a shower without a parent, or a control on a different parent all
    // give empty text and no graphic.
    const bool beside = underPointer && page && underPointer->parent() == page;
    const std::wstring text = beside ? std::wstring(longHintOf(underPointer->hint())) : std::wstring();
    auto* action = beside ? dynamic_cast<const TOrbActionControl*>(underPointer) : nullptr;
    // Only a non-empty graphic comment of an action control is offered; any other control clears
    // the graphic showers.
    const Picture* comment = action && !action->graphicComment.empty() ? &action->graphicComment : nullptr;

    for (const auto& component : owner.components()) {
        if (auto* shower = dynamic_cast<TOrbCommentShower*>(component.get())) {
            // An invisible text shower is given an empty caption, so nothing stale shows when it
            // becomes visible.
            shower->setCaption(shower->visible() ? text : std::wstring());
        } else if (auto* graphic = dynamic_cast<TOrbGraphicCommentShower*>(component.get())) {
            if (!graphic->visible()) {
                // setGraphic is called only when there is a picture to drop, so an already empty
                // invisible shower is left untouched.
                if (!graphic->pic.empty()) graphic->pic.setGraphic(nullptr);
            } else if (comment || !graphic->pic.empty()) {
                graphic->pic.setGraphic(comment ? copyOf(*comment) : nullptr);
            }
        }
    }
}

// Default size 201×105 in plain 9-point Arial, not following the parent's font.
TOrbCommentShower::TOrbCommentShower(Component* owner) : GraphicControl(owner) {
    setBounds(left(), top(), 201, 105);
    font().name = "Arial";
    font().setSize(9);
    font().style = 0;
    parentFont = false;
}

void TOrbCommentShower::setAlignment(TAlignment v) { storeAndShow(alignment_, v); }
void TOrbCommentShower::setWordWrap(bool v) { storeAndShow(wordWrap_, v); }
void TOrbCommentShower::setDesignMode(bool v) { storeAndShow(designMode_, v); }
// Clamped to 0..100 first, so setting 120 when the opacity is already 100 does not repaint.
void TOrbCommentShower::setOpacity(int32_t v) { storeAndShow(opacity_, v < 0 ? 0 : v > 100 ? 100 : v); }
void TOrbCommentShower::setTextMode(TOrbTextRenderMode v) { storeAndShow(textMode_, v); }

const ClassInfo& TOrbCommentShower::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbCommentShower;
        ClassBuilder<C> b("TOrbCommentShower", &GraphicControl::staticClass());
        b.event("OnClick", &C::onClickName);
        b.event("OnDblClick", &C::onDblClickName);
        b.event("OnMouseDown", &C::onMouseDownName);
        b.event("OnMouseMove", &C::onMouseMoveName);
        b.event("OnMouseUp", &C::onMouseUpName);
        b.accessor("Alignment", PropKind::Enum, &C::alignment, &C::setAlignment);
        // Attaches the alignment enumeration to the Alignment accessor just above; TextMode below
        // does the same.
        b.withEnum(alignmentType());
        b.accessor("WordWrap", PropKind::Bool, &C::wordWrap, &C::setWordWrap);
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.accessor("TextMode", PropKind::Enum, &C::textMode, &C::setTextMode);
        b.withEnum(textRenderModeType());
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

// Same default size as the text shower; it adds no properties of its own.
TOrbGraphicCommentShower::TOrbGraphicCommentShower(Component* owner) : TOrbImage(owner) {
    setBounds(left(), top(), 201, 105);
}

const ClassInfo& TOrbGraphicCommentShower::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbGraphicCommentShower;
        ClassBuilder<C> b("TOrbGraphicCommentShower", &TOrbImage::staticClass());
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
