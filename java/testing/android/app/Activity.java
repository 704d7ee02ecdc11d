package android.app;

import android.content.Context;
import android.content.Intent;
import android.media.AudioManager;
import android.view.Window;
import java.util.ArrayList;
import java.util.List;

/**
 * Desktop stand-in for Android's Activity, so the bridge can pass one around in tests. UI-thread
 * work runs at once; started activities are recorded; each has its own audio manager and window.
 */
public class Activity extends Context {
    private static final List<String> started = new ArrayList<>();
    private final AudioManager audioManager = new AudioManager();
    private final Window window = new Window();

    @Override
    public Object getSystemService(String name) {
        return AUDIO_SERVICE.equals(name) ? audioManager : null;
    }

    public Window getWindow() {
        return window;
    }

    @Override
    public String toString() {
        return "activity";
    }

    public void runOnUiThread(Runnable action) {
        action.run();
    }

    public void startActivity(Intent intent) {
        synchronized (started) {
            started.add(intent.toString());
        }
    }

    /** The intents started since the last call, each as Intent.toString() gives it. */
    public static String[] takeStartedActivities() {
        synchronized (started) {
            String[] taken = started.toArray(new String[0]);
            started.clear();
            return taken;
        }
    }
}
