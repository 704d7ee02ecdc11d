package android.app;

/** Desktop stand-in for Android's Activity, so the bridge can pass one around in tests. */
public class Activity {
    @Override
    public String toString() {
        return "activity";
    }
}
