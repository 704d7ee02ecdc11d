package com.twinsight.engine;

import java.io.IOException;
import java.io.InputStream;
import java.net.ConnectException;
import java.net.HttpURLConnection;
import java.net.MalformedURLException;
import java.net.SocketTimeoutException;
import java.net.URL;
import java.net.UnknownHostException;
import java.nio.charset.StandardCharsets;
import java.util.Map;
import java.util.Timer;
import java.util.TimerTask;
import java.util.concurrent.ConcurrentHashMap;

/**
 * HTTP GET through the platform's own HTTP stack, for the engine's HTTP client where curl has no
 * CA store (Android). Each request runs on a background thread of its own; its outcome goes back
 * to the engine as one message through {@link GameMessages}, so the engine reads it on its main
 * thread. The rules are the curl client's: the time-out bounds the whole request (at least one
 * second), bodies are cut at {@link #MAX_BODY_BYTES}, at most {@link #MAX_REDIRECTS} redirects
 * are followed and only over http and https, and any HTTP status is an answer.
 *
 * <p>The message goes to the object named by the caller's mailbox, method {@code "HttpDone"},
 * text: {@code "<id> <status> <networkError 0|1> <truncated 0|1>\n<error>\n<body>"}, the body's
 * bytes one char each (ISO-8859-1) so that any byte survives the trip.
 */
public final class GameHttp {
    public static final int MAX_BODY_BYTES = 1024 * 1024;
    public static final int MAX_REDIRECTS = 5;
    public static final String DONE_METHOD = "HttpDone";

    private static final Timer deadlines = new Timer("twinsight-http-deadline", true);
    private static final Map<String, Fetch> inFlight = new ConcurrentHashMap<>();

    private GameHttp() {}

    /** Starts a GET; returns at once. */
    public static void get(String mailbox, long id, String url, int timeoutSeconds) {
        Fetch fetch = new Fetch(mailbox, id, url, Math.max(timeoutSeconds, 1) * 1000L);
        inFlight.put(fetch.key, fetch);
        Thread thread = new Thread(fetch::run, "twinsight-http");
        thread.setDaemon(true);
        thread.start();
    }

    /** Drops a request: its connection closes and no message is sent for it. */
    public static void cancel(String mailbox, long id) {
        Fetch fetch = inFlight.remove(key(mailbox, id));
        if (fetch != null) fetch.abort(false);
    }

    /** Requests started and not yet answered or cancelled, for tests. */
    public static int inFlightCount() {
        return inFlight.size();
    }

    private static String key(String mailbox, long id) {
        return mailbox + "#" + id;
    }

    private static final class Fetch {
        final String mailbox;
        final long id;
        final String key;
        final String url;
        final long timeoutMs;
        final long deadline;
        private HttpURLConnection connection;
        private boolean timedOut;
        private boolean aborted;

        Fetch(String mailbox, long id, String url, long timeoutMs) {
            this.mailbox = mailbox;
            this.id = id;
            this.key = key(mailbox, id);
            this.url = url;
            this.timeoutMs = timeoutMs;
            this.deadline = System.nanoTime() + timeoutMs * 1_000_000L;
        }

        // Called by the deadline timer (timedOut) or by cancel(); closing the connection ends a
        // read that is waiting on the server.
        synchronized void abort(boolean forTimeOut) {
            if (forTimeOut) timedOut = true;
            aborted = true;
            if (connection != null) connection.disconnect();
        }

        private synchronized boolean attach(HttpURLConnection c) {
            connection = c;
            return !aborted;
        }

        private synchronized boolean timedOut() {
            return timedOut || System.nanoTime() - deadline >= 0;
        }

        void run() {
            TimerTask watchdog = new TimerTask() {
                @Override
                public void run() {
                    abort(true);
                }
            };
            deadlines.schedule(watchdog, timeoutMs);
            Outcome outcome = new Outcome();
            try {
                fetch(outcome);
            } finally {
                watchdog.cancel();
            }
            // Cancelled requests stay silent; the engine forgot them already.
            if (inFlight.remove(key) != null) {
                GameMessages.sendMessage(mailbox, DONE_METHOD, outcome.encode(id));
            }
        }

        private void fetch(Outcome outcome) {
            URL current;
            try {
                current = new URL(url);
            } catch (MalformedURLException e) {
                outcome.fail("URL rejected: " + e.getMessage());
                return;
            }
            for (int redirects = 0;; ++redirects) {
                String protocol = current.getProtocol();
                if (!protocol.equals("http") && !protocol.equals("https")) {
                    outcome.fail("Protocol \"" + protocol + "\" not supported");
                    return;
                }
                HttpURLConnection c;
                try {
                    c = (HttpURLConnection) current.openConnection();
                } catch (IOException e) {
                    outcome.fail(describe(e, current));
                    return;
                }
                if (!attach(c)) {
                    outcome.fail(timedOut() ? timeOutText(outcome) : "request cancelled");
                    return;
                }
                int left = (int) Math.max(1, (deadline - System.nanoTime()) / 1_000_000L);
                c.setConnectTimeout(left);
                c.setReadTimeout(left);
                c.setInstanceFollowRedirects(false);
                c.setUseCaches(false);
                c.setRequestProperty("User-Agent", "Twinsight");
                try {
                    int status = c.getResponseCode();
                    outcome.status = status;
                    String location = c.getHeaderField("Location");
                    if (status >= 300 && status < 400 && status != 304 && location != null) {
                        c.disconnect();
                        if (redirects == MAX_REDIRECTS) {
                            outcome.fail("Maximum (" + MAX_REDIRECTS + ") redirects followed");
                            return;
                        }
                        current = new URL(current, location);
                        continue;
                    }
                    readBody(c, outcome);
                } catch (IOException e) {
                    outcome.fail(timedOut() ? timeOutText(outcome) : describe(e, current));
                } finally {
                    c.disconnect();
                }
                return;
            }
        }

        private void readBody(HttpURLConnection c, Outcome outcome) throws IOException {
            InputStream in = outcome.status >= 400 ? c.getErrorStream() : c.getInputStream();
            if (in == null) return;
            try {
                byte[] chunk = new byte[16 * 1024];
                while (true) {
                    if (timedOut()) {
                        outcome.fail(timeOutText(outcome));
                        return;
                    }
                    int n = in.read(chunk);
                    if (n < 0) return;
                    int room = MAX_BODY_BYTES - outcome.length;
                    if (n > room) {
                        outcome.append(chunk, room);
                        outcome.truncated = true;
                        return;
                    }
                    outcome.append(chunk, n);
                }
            } finally {
                in.close();
            }
        }

        private String timeOutText(Outcome outcome) {
            return "Operation timed out after " + timeoutMs + " milliseconds with " + outcome.length
                    + " bytes received";
        }
    }

    private static String describe(IOException e, URL url) {
        String what = e.getMessage() != null ? e.getMessage() : e.getClass().getSimpleName();
        int port = url.getPort() != -1 ? url.getPort() : url.getDefaultPort();
        if (e instanceof ConnectException) {
            return "Failed to connect to " + url.getHost() + " port " + port + ": " + what;
        }
        if (e instanceof UnknownHostException) return "Could not resolve host: " + url.getHost();
        if (e instanceof SocketTimeoutException) return "Operation timed out: " + what;
        if (e instanceof javax.net.ssl.SSLException) {
            return "SSL peer certificate or handshake failed: " + what;
        }
        return "Recv failure: " + what;
    }

    private static final class Outcome {
        int status;
        boolean networkError;
        boolean truncated;
        String error = "";
        byte[] body = new byte[0];
        int length;

        void fail(String why) {
            networkError = true;
            error = why.replace('\n', ' ');
        }

        void append(byte[] bytes, int count) {
            if (length + count > body.length) {
                byte[] grown = new byte[Math.max(length + count,
                        Math.min(MAX_BODY_BYTES, Math.max(body.length * 2, 16 * 1024)))];
                System.arraycopy(body, 0, grown, 0, length);
                body = grown;
            }
            System.arraycopy(bytes, 0, body, length, count);
            length += count;
        }

        String encode(long id) {
            return id + " " + status + " " + (networkError ? 1 : 0) + " " + (truncated ? 1 : 0)
                    + "\n" + error + "\n"
                    + new String(body, 0, length, StandardCharsets.ISO_8859_1);
        }
    }
}
