package android.view;

/** Desktop stand-in for Android's View: the window insets listener, called by tests. */
public class View {
    public interface OnApplyWindowInsetsListener {
        WindowInsets onApplyWindowInsets(View v, WindowInsets insets);
    }

    private OnApplyWindowInsetsListener insetsListener;

    public void setOnApplyWindowInsetsListener(OnApplyWindowInsetsListener listener) {
        insetsListener = listener;
    }

    /** The view's own handling, which a listener replaces unless it calls it (tests count). */
    public WindowInsets onApplyWindowInsets(WindowInsets insets) {
        ownHandling++;
        return insets;
    }

    /** As the system does when the insets change (tests). */
    public WindowInsets dispatchApplyWindowInsets(WindowInsets insets) {
        return insetsListener != null ? insetsListener.onApplyWindowInsets(this, insets)
                                      : onApplyWindowInsets(insets);
    }

    /** How often the view's own handling ran (tests). */
    public int ownHandling() {
        return ownHandling;
    }

    private int ownHandling;
}
