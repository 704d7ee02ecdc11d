package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

/**
 * Desktop stand-in for SDL's Android activity, with the methods the game's activity overrides.
 * The Android build compiles against SDL's own class instead.
 */
public class SDLActivity extends Activity {
    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
