package android.app;

import android.content.Intent;
import java.util.ArrayList;
import java.util.List;

/**
 * Desktop stand-in for Android's Activity, so the bridge can pass one around in tests. UI-thread
 * work runs at once; started activities are recorded.
 */
public class Activity {
    private static final List<String> started = new ArrayList<>();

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
