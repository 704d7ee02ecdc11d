// SDL and its image and font add-ons, initialised for the lifetime of this object. Sound is
// opened separately (SdlAudio) because a machine without a sound device must still play.
#pragma once

#include <string>

namespace ts {

class SdlSystem {
  public:
    // Asks for the dummy video and audio drivers and the software renderer, before SDL starts:
    // SDL would otherwise pick a driver of its own and may bring up a GL stack.
    static void requestHeadless();

    // The window's class on X11 and its app id on Wayland, which docks match to the desktop
    // entry of the same name for the window's icon. Before SDL starts and before any thread
    // does (it is set in the environment, as SDL reads it); a class the user set is kept.
    static void setWindowClass(const char* name);

    // X11's input method reads the locale's whole table of compose sequences when SDL starts,
    // about 9 ms of a 12 ms video start. The game takes no typed text, only keys: while one of
    // these lives (unless the user has a table of their own set), libX11 is pointed at an empty
    // table. Make it before any thread starts and end it once SDL has started and the threads
    // that read the environment are done (changing it races with them); a browser the game
    // opens later gets the user's own table again.
    class NoComposeTable {
      public:
        NoComposeTable();
        ~NoComposeTable() { end(); }
        NoComposeTable(const NoComposeTable&) = delete;
        NoComposeTable& operator=(const NoComposeTable&) = delete;
        void end();

      private:
        bool set_ = false;
    };

    SdlSystem();
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    // False when there is no video (no display); error() says why in one line.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    bool image_ = false;
    bool ttf_ = false;
    std::string error_;
};

}  // namespace ts
