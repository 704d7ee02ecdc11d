package android.view;

/** Desktop stand-in for Android's KeyEvent, for the activity's signatures. */
public class KeyEvent {
    public static final int KEYCODE_BACK = 4;

    public int getKeyCode() {
        return KEYCODE_BACK;
    }
}
