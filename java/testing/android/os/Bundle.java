package android.os;

/** Desktop stand-in for Android's Bundle: only passed around. */
public class Bundle {}
