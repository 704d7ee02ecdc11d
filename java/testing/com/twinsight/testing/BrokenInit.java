package com.twinsight.testing;

/** A class whose static initialisation fails, for the bridge's error path tests. */
public final class BrokenInit {
    public static final String VALUE = refuse();

    private BrokenInit() {}

    private static String refuse() {
        throw new IllegalStateException("initialised on purpose to fail");
    }
}
