package android.os;

/** Desktop stand-in for Android's Build: the tests run as the game's target version. */
public class Build {
    public static class VERSION { public static int SDK_INT = 35; }

    public static class VERSION_CODES {
        public static final int P = 28;
        public static final int Q = 29;
    }
}
