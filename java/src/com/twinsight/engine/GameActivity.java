package com.twinsight.engine;

import android.app.Activity;
import android.content.Context;
import android.graphics.Insets;
import android.media.AudioManager;
import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.WindowInsets;
import org.libsdl.app.SDLActivity;

/**
 * The activity that hosts the game. The engine reads {@link #currentActivity} whenever a Java
 * library needs the host activity; it is set before SDL starts the game and cleared when the
 * activity goes. It tells the game, through the mailbox "#phone", which edges of the screen the
 * display cutout and the system gesture bars take ("Insets", "T,B,L,R" in pixels: the app draws
 * edge to edge) and when the audio focus goes and comes back ("AudioFocus", "lost" or
 * "gained"). On the desktop the tests compile this class against stand-ins of the SDL and
 * Android classes.
 */
public class GameActivity extends SDLActivity {
    public static volatile Activity currentActivity;

    static final String PHONE_MAILBOX = "#phone";

    private final AudioManager.OnAudioFocusChangeListener audioFocus = this::audioFocusChanged;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        super.onCreate(savedInstanceState);
        getWindow().getDecorView().setOnApplyWindowInsetsListener((view, insets) -> {
            GameMessages.sendMessage(PHONE_MAILBOX, "Insets", safeArea(insets));
            // The decor view still lays itself out as it would without a listener.
            return view.onApplyWindowInsets(insets);
        });
    }

    @Override
    protected void onResume() {
        super.onResume();
        // Asked again on every return: after a lasting loss the system gives nothing back by
        // itself, and another app may have kept the focus meanwhile.
        AudioManager audio = audioManager();
        if (audio == null) return;
        boolean granted = audio.requestAudioFocus(audioFocus, AudioManager.STREAM_MUSIC,
                                  AudioManager.AUDIOFOCUS_GAIN)
                == AudioManager.AUDIOFOCUS_REQUEST_GRANTED;
        GameMessages.sendMessage(PHONE_MAILBOX, "AudioFocus", granted ? "gained" : "lost");
    }

    @Override
    protected void onDestroy() {
        AudioManager audio = audioManager();
        if (audio != null) audio.abandonAudioFocus(audioFocus);
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    /** SDL and its libraries first, then the game ("main", as SDL names it). */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    private AudioManager audioManager() {
        return (AudioManager) getSystemService(Context.AUDIO_SERVICE);
    }

    private void audioFocusChanged(int change) {
        // A short loss (a notification, a call) pauses the game's sound as a long one does.
        GameMessages.sendMessage(PHONE_MAILBOX, "AudioFocus",
                change == AudioManager.AUDIOFOCUS_GAIN ? "gained" : "lost");
    }

    /**
     * "T,B,L,R": the cutout's safe insets on every edge, and at the top and bottom the system
     * gesture bars too (the home bar's swipe would take a tap there). The side gesture areas of
     * back swipes stay in play: the canvas would shrink by them on every phone.
     */
    static String safeArea(WindowInsets insets) {
        int top = 0, bottom = 0, left = 0, right = 0;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
            DisplayCutout cutout = insets.getDisplayCutout();
            if (cutout != null) {
                top = cutout.getSafeInsetTop();
                bottom = cutout.getSafeInsetBottom();
                left = cutout.getSafeInsetLeft();
                right = cutout.getSafeInsetRight();
            }
        }
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.Q) {
            Insets gestures = insets.getSystemGestureInsets();
            top = Math.max(top, gestures.top);
            bottom = Math.max(bottom, gestures.bottom);
        }
        return top + "," + bottom + "," + left + "," + right;
    }
}
