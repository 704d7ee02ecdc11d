// Pinch zoom (1x to 2x) and one-finger pan of the picture object that carries it, snap-back
// while play is stopped, and the decision that a one-finger touch was a plain single tap.
#pragma once

#include "platform/engine/Api.h"

class PinchZoom : public ts::Controller {
    TS_CONTROLLER(PinchZoom)
  public:
    static void describe(ts::Describe<PinchZoom>& d);

    // The pivot pictures scale about: the last one handed to scaleFromPosition, in a picture's
    // anchored-position space, shared by every instance.
    static inline ts::Vec3 prevPos{};

    bool isdragtouch = false;  // this press has panned, or moved for more than 0.1 s
    bool iszoomtouch = false;  // this press has pinched

    void start() override;
    void frame() override;
    void checkForMultiTouch();
    void scaleFromPosition(ts::Vec3 scale, ts::Vec3 fromPos);

  private:
    float scale_factor = 0.07f;
    float MAXSCALE = 2.0f;
    float MIN_SCALE = 1.0f;
    bool isMousePressed = false;
    ts::Vec2 prevDist{};
    ts::Vec2 curDist{};
    ts::Vec2 midPoint{};
    ts::Vec2 ScreenSize{};
    ts::Vec2 originalPos{};
    ts::Ref<ts::Object> parentObject;
    float drgcount = 0;
    float drgcount1 = 0;

    bool isZoomed() const;
    ts::Vec2 anchoredPosition() const;
    void setAnchoredPosition(ts::Vec2 p);
    ts::Vec2 withinPanLimits(ts::Vec2 p) const;
    // A screen point as a pivot in the anchored-position space of the picture under it.
    ts::Vec2 pivotUnder(ts::Vec2 screen) const;
    void snapBack();
};
