package com.velmora.ad;

import android.app.Activity;
import com.twinsight.engine.GameMessages;
import java.util.ArrayList;
import java.util.List;

/**
 * Recording stand-in for the advert SDK's singleton, for tests on the desktop. Every SDK call is
 * recorded as "method(arguments)", e.g. "setListener(activity,Halvorix)"; tests read the record
 * with {@link #takeCalls()} and can make the next call fail.
 */
public final class ADManager {
    private static final ADManager INSTANCE = new ADManager();
    private static final List<String> calls = new ArrayList<>();
    private static String nextCallFailure;
    private static String nextGetInstanceFailure;
    private static int instanceRequests;

    private ADManager() {}

    public static synchronized ADManager getInstance() {
        ++instanceRequests;
        if (nextGetInstanceFailure != null) {
            String message = nextGetInstanceFailure;
            nextGetInstanceFailure = null;
            throw new IllegalStateException(message);
        }
        return INSTANCE;
    }

    // Chosen name of the SDK's initialisation method.
    public void init(Activity activity) {
        record("init", activity);
    }

    public void setListener(Activity activity, String objectName) {
        record("setListener", activity, objectName);
    }

    public void video(Activity activity) {
        record("video", activity);
    }

    public void Insvideo(Activity activity) {
        record("Insvideo", activity);
    }

    public void BannerAds(Activity activity) {
        record("BannerAds", activity);
    }

    public void onPause(Activity activity) {
        record("onPause", activity);
    }

    public void onResume(Activity activity) {
        record("onResume", activity);
    }

    /** The calls recorded since the last take, oldest first. */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** The next instance call records itself and then throws a RuntimeException(message). */
    public static synchronized void failNextCall(String message) {
        nextCallFailure = message;
    }

    /** The next getInstance() throws an IllegalStateException(message). */
    public static synchronized void failNextGetInstance(String message) {
        nextGetInstanceFailure = message;
    }

    public static synchronized int instanceRequests() {
        return instanceRequests;
    }

    /** Back to the state of a fresh process. */
    public static synchronized void reset() {
        calls.clear();
        nextCallFailure = null;
        nextGetInstanceFailure = null;
        instanceRequests = 0;
    }

    /**
     * Sends the SDK's three callbacks to "Halvorix" from a new Java thread, the way the real SDK
     * reports from its own threads. The text of each message is the sending thread's name.
     * Returns the started thread so a test can join it.
     */
    public static Thread sendCallbacksFromThread() {
        Thread sender = new Thread(() -> {
            String thread = Thread.currentThread().getName();
            GameMessages.sendMessage("Halvorix", "VideoAdsLoadSuccess", thread);
            GameMessages.sendMessage("Halvorix", "VideoAdsCallBack", thread);
            GameMessages.sendMessage("Halvorix", "DisableADButton", thread);
        }, "velmora-callbacks");
        sender.start();
        return sender;
    }

    private static synchronized void record(String method, Object... args) {
        StringBuilder call = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) call.append(',');
            Object arg = args[i];
            call.append(arg instanceof Activity ? "activity" : String.valueOf(arg));
        }
        calls.add(call.append(')').toString());
        if (nextCallFailure != null) {
            String message = nextCallFailure;
            nextCallFailure = null;
            throw new RuntimeException(message);
        }
    }
}
