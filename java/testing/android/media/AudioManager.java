package android.media;

/**
 * Desktop stand-in for Android's AudioManager: audio focus requests are granted and recorded,
 * and tests change the focus as another app would.
 */
public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_FAILED = 0;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    private OnAudioFocusChangeListener holder;
    private int requests;

    public int requestAudioFocus(OnAudioFocusChangeListener l, int streamType, int durationHint) {
        holder = l;
        requests++;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int abandonAudioFocus(OnAudioFocusChangeListener l) {
        if (holder == l) holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    /** As the system does when another app takes or gives back the focus (tests). */
    public void changeFocus(int focusChange) {
        if (holder != null) holder.onAudioFocusChange(focusChange);
    }

    /** Requests so far (tests). */
    public int requests() {
        return requests;
    }

    /** Listeners holding the focus now: 0 or 1 (tests). */
    public int holders() {
        return holder != null ? 1 : 0;
    }
}
