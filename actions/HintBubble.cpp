#include "actions/HintBubble.h"

namespace orb {

namespace {

constexpr int kPointerRoom = 12, kGap = 10;

bool opensLeft(TOrbPosition d) { return d == TOrbPosition::apsLeftTop || d == TOrbPosition::apsLeftBottom; }
bool opensAbove(TOrbPosition d) { return d == TOrbPosition::apsLeftTop || d == TOrbPosition::apsRightTop; }

TOrbPosition directionOf(bool left, bool above) {
    if (left) return above ? TOrbPosition::apsLeftTop : TOrbPosition::apsLeftBottom;
    return above ? TOrbPosition::apsRightTop : TOrbPosition::apsRightBottom;
}

// The pointer below (top directions) or above (bottom directions) a body,
// toward the left or the right corner. edge is the body's edge the pointer
// stands on, tipEdge where its tip reaches; the tip is at tipX.
std::array<IntPoint, 3> pointerOf(bool left, int bodyLeft, int bodyRight, int edge, int tipEdge, int tipOffset) {
    if (left) return {IntPoint{bodyRight - 18, edge}, {bodyRight - 10, edge}, {bodyRight - tipOffset, tipEdge}};
    return {IntPoint{bodyLeft + 10, edge}, {bodyLeft + 18, edge}, {bodyLeft + tipOffset, tipEdge}};
}

}  // namespace

int hintTextWidthLimit(int screenWidth) { return screenWidth / 2 - 16; }

void hintBubbleSize(int textWidth, int textHeight, int& width, int& height) {
    width = textWidth + 16;
    height = textHeight + 24;
}

TOrbPosition ChooseHintDirection(TOrbPosition preferred, IntPoint p, int w, int h, int screenWidth, int screenHeight) {
    const bool roomLeft = p.x >= w, roomRight = p.x + w <= screenWidth;
    const bool roomAbove = p.y >= h + kGap, roomBelow = p.y + kGap + h <= screenHeight;
    bool left = opensLeft(preferred) ? roomLeft : !roomRight;
    bool above = opensAbove(preferred) ? roomAbove : !roomBelow;
    // No room on either side: the larger room shows more of the bubble.
    if (!roomLeft && !roomRight) left = p.x > screenWidth - p.x;
    if (!roomAbove && !roomBelow) above = p.y > screenHeight - p.y;
    return directionOf(left, above);
}

IntRect hintWindowRect(TOrbPosition direction, IntPoint p, int w, int h, int shadowOffset) {
    IntRect r;
    r.left = opensLeft(direction) ? p.x - w : p.x;
    r.right = r.left + w;
    r.top = opensAbove(direction) ? p.y - kGap - h : p.y + kGap;
    r.bottom = r.top + h;
    r.right += shadowOffset;
    if (!opensAbove(direction)) r.bottom += shadowOffset;
    return r;
}

HintBubbleLayout hintBubbleLayout(TOrbPosition direction, int width, int height, int shadowOffset) {
    const int s = shadowOffset > 0 ? shadowOffset : 0;
    const bool left = opensLeft(direction), above = opensAbove(direction);
    HintBubbleLayout l;

    if (s > 0) {
        l.shadow = true;
        IntRect r{s, s, width, height};
        int edge, tipEdge;
        if (above) {
            tipEdge = r.bottom;
            r.bottom -= kPointerRoom - s;
            edge = r.bottom - 1;
        } else {
            tipEdge = r.top;
            r.top += kPointerRoom;
            edge = r.top;
        }
        l.shadowRoundRect = r;
        // The shadow's pointer stands upright under its corner.
        l.shadowPointer = pointerOf(left, r.left, r.right, edge, tipEdge, 10);
    }

    IntRect b{0, 0, width - s, above ? height : height - s};
    int edge, tipEdge;
    if (above) {
        tipEdge = b.bottom;
        b.bottom -= kPointerRoom;
        edge = b.bottom - 1;
    } else {
        tipEdge = b.top;
        b.top += kPointerRoom;
        edge = b.top;
    }
    l.body = b;
    l.roundRect = {b.left, b.top, b.right + 1, b.bottom + 1};
    l.pointer = pointerOf(left, b.left, b.right, edge, tipEdge, 0);
    l.textRect = {b.left + 8, b.top + 6, b.right - 8, b.bottom};

    // The outline: the straight edges between the corners, the edge with the
    // pointer broken where the pointer stands, the corners, the pointer's sides.
    const int topY = b.top, bottomY = b.bottom - 1;
    l.outline.push_back({{b.left, b.top + 5}, {b.left, b.bottom - 6}});
    l.outline.push_back({{b.right - 1, b.top + 5}, {b.right - 1, b.bottom - 6}});
    const int plainY = above ? topY : bottomY, pointerY = above ? bottomY : topY;
    l.outline.push_back({{b.left + 5, plainY}, {b.right - 6, plainY}});
    l.outline.push_back({{b.left + 5, pointerY}, {l.pointer[0].x - 1, pointerY}});
    l.outline.push_back({{l.pointer[1].x, pointerY}, {b.right - 6, pointerY}});
    l.corners = {
        {{b.left, b.top, b.left + 10, b.top + 10}, 180, 270},
        {{b.right - 11, b.top, b.right - 1, b.top + 10}, 270, 360},
        {{b.left, b.bottom - 11, b.left + 10, b.bottom - 1}, 90, 180},
        {{b.right - 11, b.bottom - 11, b.right - 1, b.bottom - 1}, 0, 90},
    };
    l.outline.push_back({l.pointer[0], l.pointer[2]});
    l.outline.push_back({l.pointer[1], l.pointer[2]});
    return l;
}

}  // namespace orb
