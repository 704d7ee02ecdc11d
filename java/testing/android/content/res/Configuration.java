package android.content.res;

/** Desktop stand-in for Android's Configuration: the fields the game reads. */
public class Configuration {
    public int smallestScreenWidthDp;
    public int orientation;
}
