package com.twinsight.engine;

/**
 * The activity that hosts the game. The engine reads {@link #currentActivity} whenever a Java
 * library needs the host activity. In the Android build this class extends the SDL activity and
 * sets the field in onCreate; the desktop build only holds the field, so it compiles against the
 * JDK and the test stand-ins alone.
 */
public class GameActivity extends android.app.Activity {
    public static android.app.Activity currentActivity;
}
