package org.libsdl.app;

import android.app.Activity;
import android.content.res.Configuration;
import android.os.Bundle;
import android.view.KeyEvent;

/**
 * Desktop stand-in for SDL 2.32's Android activity. It declares the methods of SDL's class that
 * an activity of a game can override, each with SDL's own signature, so that an override in the
 * game's activity that SDL's class no longer matches fails this build as it would the APK's
 * (every override is marked @Override). The Android build compiles against SDL's own class.
 * Bodies only record what the tests look at.
 */
public class SDLActivity extends Activity {
    /** The system's back action, as SDL hands it to Activity.onBackPressed. */
    private static int systemBackPresses;

    protected String getMainSharedObject() {
        return "libmain.so";
    }

    protected String getMainFunction() {
        return "SDL_main";
    }

    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    public void loadLibraries() {}

    protected String[] getArguments() {
        return new String[0];
    }

    protected void onCreate(Bundle savedInstanceState) {}

    protected void pauseNativeThread() {}

    protected void resumeNativeThread() {}

    protected void onPause() {}

    protected void onResume() {}

    protected void onStop() {}

    protected void onStart() {}

    public void onWindowFocusChanged(boolean hasFocus) {}

    public void onLowMemory() {}

    public void onConfigurationChanged(Configuration newConfig) {}

    protected void onDestroy() {}

    public void onBackPressed() {
        superOnBackPressed();
    }

    /** What SDL_AndroidBackButton() calls, on the activity's thread. */
    public static void manualBackButton() {
        systemBackPresses++;
    }

    public void pressBackButton() {
        superOnBackPressed();
    }

    public void superOnBackPressed() {
        systemBackPresses++;
    }

    public boolean dispatchKeyEvent(KeyEvent event) {
        return false;
    }

    protected boolean onUnhandledMessage(int command, Object param) {
        return false;
    }

    public static void setWindowStyle(boolean fullscreen) {}

    public static void setOrientation(int w, int h, boolean resizable, String hint) {}

    public void setOrientationBis(int w, int h, boolean resizable, String hint) {}

    public static boolean isTablet() {
        return false;
    }

    public int messageboxShowMessageBox(final int flags, final String title, final String message,
            final int[] buttonFlags, final int[] buttonIds, final String[] buttonTexts,
            final int[] colors) {
        return -1;
    }

    public void onSystemUiVisibilityChange(int visibility) {}

    public void onRequestPermissionsResult(
            int requestCode, String[] permissions, int[] grantResults) {}

    /** The system back actions since the last call (tests). */
    public static int takeSystemBackPresses() {
        int n = systemBackPresses;
        systemBackPresses = 0;
        return n;
    }
}
