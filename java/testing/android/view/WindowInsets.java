package android.view;

import android.graphics.Insets;

/** Desktop stand-in for Android's WindowInsets: a cutout and the system gesture insets. */
public final class WindowInsets {
    private final DisplayCutout cutout;
    private final Insets gestures;

    public WindowInsets(DisplayCutout cutout, Insets gestures) {
        this.cutout = cutout;
        this.gestures = gestures;
    }

    public DisplayCutout getDisplayCutout() {
        return cutout;
    }

    public Insets getSystemGestureInsets() {
        return gestures;
    }
}
