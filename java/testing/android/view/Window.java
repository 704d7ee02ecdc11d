package android.view;

/** Desktop stand-in for Android's Window. */
public class Window {
    private final View decorView = new View();

    public View getDecorView() {
        return decorView;
    }
}
