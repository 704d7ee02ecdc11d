package android.content;

/** Desktop stand-in for Android's Context: the system services the game's activity asks for. */
public class Context {
    public static final String AUDIO_SERVICE = "audio";

    public Object getSystemService(String name) {
        return null;
    }
}
