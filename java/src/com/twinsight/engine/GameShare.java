package com.twinsight.engine;

import android.app.Activity;
import android.content.Intent;

/** Sharing a text through the system's share sheet (an ACTION_SEND intent). */
public final class GameShare {
    private GameShare() {}

    /** Opens the share sheet from the host activity; throws when there is none. */
    public static void shareText(String subject, String text) {
        final Activity activity = GameActivity.currentActivity;
        if (activity == null) throw new IllegalStateException("no activity to share from");
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        send.putExtra(Intent.EXTRA_SUBJECT, subject);
        send.putExtra(Intent.EXTRA_TEXT, text);
        final Intent chooser = Intent.createChooser(send, subject);
        activity.runOnUiThread(() -> activity.startActivity(chooser));
    }
}
