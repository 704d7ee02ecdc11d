package com.twinsight.testing;

import com.twinsight.engine.GameActivity;
import com.twinsight.engine.GameMessages;
import java.util.ArrayList;
import java.util.List;

/** Java-side helpers for the bridge tests: a host activity, failures on demand, threads. */
public final class JavaTestSupport {
    private JavaTestSupport() {}

    public static void installActivity() {
        GameActivity.currentActivity = new GameActivity();
    }

    public static void clearActivity() {
        GameActivity.currentActivity = null;
    }

    public static void fail(String message) {
        throw new IllegalArgumentException(message);
    }

    public static void failWithoutMessage() {
        throw new UnsupportedOperationException();
    }

    public static String echo(String text) {
        return text;
    }

    public static int liveThreadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.isAlive() && thread.getName().equals(name)) ++count;
        }
        return count;
    }

    /**
     * Sends `each` messages from each of `threads` concurrent Java threads (object "sender<t>",
     * method "m", text the sequence number) and returns when all are sent.
     */
    public static void sendFromThreads(int threads, int each) throws InterruptedException {
        List<Thread> senders = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            String object = "sender" + t;
            senders.add(new Thread(() -> {
                for (int i = 0; i < each; ++i) {
                    GameMessages.sendMessage(object, "m", Integer.toString(i));
                }
            }));
        }
        for (Thread sender : senders) sender.start();
        for (Thread sender : senders) sender.join();
    }

    public static void sendNulls() {
        GameMessages.sendMessage(null, "m", null);
    }
}
