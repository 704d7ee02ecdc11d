package android.content;

import java.util.Map;
import java.util.TreeMap;

/** Desktop stand-in for Android's Intent: the action, type and extras, and a readable form. */
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";

    private final String action;
    private String type;
    private final Map<String, String> extras = new TreeMap<>();
    private Intent target;

    public Intent(String action) {
        this.action = action;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.target = target;
        if (title != null) chooser.putExtra(EXTRA_TITLE, title.toString());
        return chooser;
    }

    public Intent setType(String type) {
        this.type = type;
        return this;
    }

    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        return this;
    }

    public String getAction() {
        return action;
    }

    public String getType() {
        return type;
    }

    public String getStringExtra(String name) {
        return extras.get(name);
    }

    /** "ACTION type=T NAME=VALUE... [TARGET]". */
    @Override
    public String toString() {
        StringBuilder s = new StringBuilder(action);
        if (type != null) s.append(" type=").append(type);
        for (Map.Entry<String, String> e : extras.entrySet()) {
            s.append(' ').append(e.getKey()).append('=').append(e.getValue());
        }
        if (target != null) s.append(" [").append(target).append(']');
        return s.toString();
    }
}
