// Where a UI element sits: a rectangle given by anchors in fractions of the
// screen plus offsets in reference pixels, resolved for the current screen.
//
// Anchors (0, 0) are the top left corner of the screen and (1, 1) the bottom
// right. The element's corners are the anchor points plus the offsets; offsets
// are in pixels of a 720-pixel-high reference screen and grow with the UI
// scale. Equal anchors pin a fixed-size element to a point of the screen
// (a button centred at (0.5, 0.8)); spread anchors stretch it with the screen
// (a bar across the top). So one layout fits a phone in portrait or landscape
// and a desktop window.
#pragma once

namespace platform::gfx {

/// A resolved rectangle in UI coordinates (window points), y down.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float CenterX() const { return x + width * 0.5f; }
    float CenterY() const { return y + height * 0.5f; }
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

struct UiRect {
    float anchor_min_x = 0.0f;  // fractions of the screen, 0..1
    float anchor_min_y = 0.0f;
    float anchor_max_x = 1.0f;
    float anchor_max_y = 1.0f;
    float offset_min_x = 0.0f;  // reference pixels added to the minimum corner
    float offset_min_y = 0.0f;
    float offset_max_x = 0.0f;  // reference pixels added to the maximum corner
    float offset_max_y = 0.0f;

    /// The whole screen.
    static UiRect FullScreen() { return {}; }
    /// A `width` × `height` (reference pixels) box centred on the screen point
    /// (`anchor_x`, `anchor_y`).
    static UiRect Centered(float anchor_x, float anchor_y, float width, float height);
    /// A box between two anchor points, inset by `margin` reference pixels on every side.
    static UiRect Stretched(float min_x, float min_y, float max_x, float max_y,
                            float margin = 0.0f);

    /// The rectangle on a screen of `screen_width` × `screen_height` points at
    /// `ui_scale`. A rectangle whose corners cross collapses to zero size at
    /// its centre instead of turning inside out.
    ScreenRect Resolve(float screen_width, float screen_height, float ui_scale) const;
};

}  // namespace platform::gfx
