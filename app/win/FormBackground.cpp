/*
 * Paints the main window's background behind its controls, choosing a gradient, a tiled picture,
 * or the shaped window's picture from the form's settings.
 */
#include "app/win/FormBackground.h"

#include "graphics/win/GradFillWin.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

void paintFormBackground(HDC dc, const RECT& client, const TOrbForm& form) {
    // A shaped window ignores the fill style and paints only its own picture, and only when that
    // picture can be used.
    bool shaped = form.windowStyle() == TOrbWindowStyle::awsShaped;
    if (!shaped && form.backGround == TOrbFillStyle::afsGradient)
        GradFill(dc, client, form.gradBeginColor, form.gradEndColor, form.gradStyle);
    if (!shaped && form.backGround == TOrbFillStyle::afsGlyph && !form.picture.empty())
        TileGraphic(dc, client, *form.picture.graphic());
    if (shaped && form.hasUsableShapePicture()) TileGraphic(dc, client, *form.picture.graphic());
}

}  // namespace orb
