package com.twinsight.engine;

/**
 * Messages from Java code (the advert SDK's callbacks) to a scene object of the game, by object
 * name and method name. Safe to call from any thread: the engine queues them and delivers them
 * on its main thread in a later frame.
 */
public final class GameMessages {
    private GameMessages() {}

    public static native void sendMessage(String object, String method, String text);
}
