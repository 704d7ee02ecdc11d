package com.twinsight.engine;

import android.app.Activity;
import android.os.Bundle;
import org.libsdl.app.SDLActivity;

/**
 * The activity that hosts the game. The engine reads {@link #currentActivity} whenever a Java
 * library needs the host activity; it is set before SDL starts the game and cleared when the
 * activity goes. On the desktop the tests compile this class against stand-ins of the SDL and
 * Android classes.
 */
public class GameActivity extends SDLActivity {
    public static volatile Activity currentActivity;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    /** SDL and its libraries first, then the game ("main", as SDL names it). */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }
}
