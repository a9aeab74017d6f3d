// The program's own reader of the X11 selections against real owners on a
// virtual X server (run by x11_selections_test.sh): xclip copies and
// selects, a client of the test's own takes a selection and never answers,
// another takes it thousands of times a second.
#include "app/x11_selections.h"

#include <xcb/xcb.h>

#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

using lexra::X11Selections;
using Which = X11Selections::Which;

// Waits until the reader of `which` gives `text`.
#define EXPECT_READS(which, text) \
  QTRY_COMPARE_WITH_TIMEOUT(x_->Reader(which).Text(), std::string(text), 10000)

// An owner of the clipboard that sends its text in pieces (INCR), as owners
// do with long texts: it announces `announced` bytes and sends `total` in
// pieces of 32 KiB, each after the requestor deleted the one before.
class IncrOwner {
 public:
  IncrOwner(std::uint32_t announced, std::size_t total) : announced_(announced), total_(total) {
    c_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard_ = Atom("CLIPBOARD");
    incr_ = Atom("INCR");
    utf8_ = Atom("UTF8_STRING");
    xcb_set_selection_owner(c_, window_, clipboard_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Serve(); });
  }
  ~IncrOwner() {
    notifier_.reset();
    xcb_disconnect(c_);
  }
  std::size_t sent = 0;

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = r->atom;
    free(r);
    return a;
  }
  void Serve() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const int type = e->response_type & 0x7F;
      if (type == XCB_SELECTION_REQUEST) {
        const auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
        requestor_ = r->requestor;
        property_ = r->property;
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, requestor_, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor_, property_, incr_, 32, 1, &announced_);
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r->time;
        n.requestor = r->requestor;
        n.selection = r->selection;
        n.target = r->target;
        n.property = r->property;
        xcb_send_event(c_, 0, requestor_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
      } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
        if (p->window == requestor_ && p->atom == property_ && p->state == XCB_PROPERTY_DELETE) {
          const std::size_t piece = std::min<std::size_t>(32768, total_ - sent);
          const std::string bytes(piece, 'p');
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor_, property_, utf8_, 8,
                              static_cast<std::uint32_t>(piece), bytes.data());
          sent += piece;
        }
      }
      free(e);
    }
    xcb_flush(c_);
  }

  std::uint32_t announced_;
  std::size_t total_;
  xcb_connection_t* c_;
  xcb_window_t window_;
  xcb_atom_t clipboard_, incr_, utf8_;
  xcb_window_t requestor_ = 0;
  xcb_atom_t property_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
};

xcb_atom_t SelectionAtom(xcb_connection_t* c, Which which) {
  if (which == Which::Primary) return XCB_ATOM_PRIMARY;
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
  const xcb_atom_t atom = r->atom;
  free(r);
  return atom;
}

// Answers a selection request with `property` (none: refused).
void Notify(xcb_connection_t* c, const xcb_selection_request_event_t& r, xcb_atom_t property) {
  xcb_selection_notify_event_t n{};
  n.response_type = XCB_SELECTION_NOTIFY;
  n.time = r.time;
  n.requestor = r.requestor;
  n.selection = r.selection;
  n.target = r.target;
  n.property = property;
  xcb_send_event(c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
}

// A hostile client, on a thread of its own: it takes `which` again and
// again, at most `count` times and for at most `limit`, as fast as the
// server takes its requests. A silent one never reads its events (a
// transfer asked of it is never answered); any other refuses every request.
class Flooder {
 public:
  Flooder(Which which, bool silent, int count, std::chrono::milliseconds limit) {
    thread_ = std::thread([=, this] {
      xcb_connection_t* c = xcb_connect(nullptr, nullptr);
      const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
      const xcb_window_t w = xcb_generate_id(c);
      xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                        XCB_COPY_FROM_PARENT, 0, nullptr);
      const xcb_atom_t atom = SelectionAtom(c, which);
      const auto start = std::chrono::steady_clock::now();
      int made = 0;
      while (made < count && std::chrono::steady_clock::now() - start < limit) {
        for (int i = 0; i < 500 && made < count; ++i, ++made) xcb_set_selection_owner(c, w, atom, XCB_CURRENT_TIME);
        xcb_flush(c);
        while (xcb_generic_event_t* e = silent ? nullptr : xcb_poll_for_event(c)) {
          if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            Notify(c, *reinterpret_cast<xcb_selection_request_event_t*>(e), XCB_ATOM_NONE);
          }
          free(e);
        }
      }
      // Every change has reached the server.
      free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
      changes = made;
      done = true;
      // Holds on (still owning nothing the next owner did not take) until
      // the test ends.
      while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      xcb_disconnect(c);
    });
  }
  ~Flooder() {
    stop = true;
    thread_.join();
  }
  std::atomic<bool> done = false;
  std::atomic<int> changes = 0;

 private:
  std::atomic<bool> stop = false;
  std::thread thread_;
};

// An owner that serves `text` (UTF8_STRING or STRING) and counts the
// requests it gets.
class CountingOwner {
 public:
  CountingOwner(Which which, std::string text) : text_(std::move(text)) {
    c_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_window_t w = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 11, "UTF8_STRING"), nullptr);
    utf8_ = r->atom;
    free(r);
    xcb_set_selection_owner(c_, w, SelectionAtom(c_, which), XCB_CURRENT_TIME);
    xcb_flush(c_);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Serve(); });
  }
  ~CountingOwner() {
    notifier_.reset();
    xcb_disconnect(c_);
  }
  int requests = 0;

 private:
  void Serve() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
        const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
        ++requests;
        xcb_atom_t property = XCB_ATOM_NONE;
        if (r.target == utf8_ || r.target == XCB_ATOM_STRING) {
          property = r.property;
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, r.target, 8,
                              static_cast<std::uint32_t>(text_.size()), text_.data());
        }
        Notify(c_, r, property);
      }
      free(e);
    }
    xcb_flush(c_);
  }

  std::string text_;
  xcb_connection_t* c_;
  xcb_atom_t utf8_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

class X11SelectionsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<X11Selections> x_;
  QTemporaryDir dir_;
  // Held for the whole run: an X server resets when its last client
  // leaves, and refuses connections meanwhile.
  xcb_connection_t* keepAlive_ = nullptr;

  // xclip takes `selection` ("clipboard" or "primary") with `bytes`, from a
  // file, and serves it from the background until another owner comes.
  void Own(const char* selection, const QByteArray& bytes) {
    const QString file = dir_.filePath(QStringLiteral("text"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QString::fromLatin1(selection), QStringLiteral("-i"), file});
    QVERIFY(xclip.waitForFinished(30000));
    QCOMPARE(xclip.exitCode(), 0);
  }

 private slots:
  // Wants `which` and waits until what it holds now has been fetched.
  void Want(Which which) {
    QSignalSpy changed(x_.get(), &X11Selections::changed);
    x_->SetWanted(which, true);
    QTRY_VERIFY(!changed.isEmpty());
  }

  void initTestCase() {
    keepAlive_ = xcb_connect(nullptr, nullptr);
    QVERIFY(xcb_connection_has_error(keepAlive_) == 0);
  }
  void cleanupTestCase() { xcb_disconnect(keepAlive_); }

  void init() {
    x_ = X11Selections::Connect();
    QVERIFY(x_ != nullptr);
  }
  void cleanup() { x_.reset(); }

  void copiesAndSelections_areReadAsTheyChange() {
    Want(Which::Clipboard);
    Want(Which::Primary);
    QSignalSpy changed(x_.get(), &X11Selections::changed);
    Own("clipboard", "Walked.");
    EXPECT_READS(Which::Clipboard, "Walked.");
    QVERIFY(x_->Reader(Which::Clipboard).HasText());
    QVERIFY(!x_->Reader(Which::Clipboard).TooLong());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<Which>(), Which::Clipboard);
    // UTF-8 arrives as Windows-1252.
    Own("primary", "caf\xc3\xa9");
    EXPECT_READS(Which::Primary, "caf\xe9");
    EXPECT_READS(Which::Clipboard, "Walked.");
    Own("clipboard", "Rumah");
    EXPECT_READS(Which::Clipboard, "Rumah");
  }

  void aSelectionNotWanted_isFetchedOnlyWhenRead() {
    Own("primary", "pear");
    QSignalSpy changed(x_.get(), &X11Selections::changed);
    QTest::qWait(200);  // room for a fetch that must not happen
    QCOMPARE(changed.count(), 0);
    QCOMPARE(x_->Reader(Which::Primary).Text(), std::string());  // not known yet: starts the fetch
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(x_->Reader(Which::Primary).Text(), std::string("pear"));
  }

  void textsOverTheCap_areNotTransferred_theNextCopyIs() {
    Want(Which::Clipboard);
    QSignalSpy changed(x_.get(), &X11Selections::changed);
    // Sent whole (below xclip's piece size): read up to just past the cap.
    Own("clipboard", QByteArray(1 << 20, 'a'));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(x_->Reader(Which::Clipboard).Text(), std::string());
    QVERIFY(x_->Reader(Which::Clipboard).TooLong());
    QVERIFY(x_->BytesReceived(Which::Clipboard) <= lexra::kClipboardReadCap + 4);
    // Sent in pieces (INCR): an announced size over the cap is enough,
    // nothing arrives; a small announcement is caught by the pieces.
    {
      IncrOwner huge(120u << 20, 120u << 20);
      QTRY_COMPARE(changed.count(), 2);
      QVERIFY(x_->Reader(Which::Clipboard).TooLong());
      QCOMPARE(x_->BytesReceived(Which::Clipboard), std::size_t{0});
      QCOMPARE(huge.sent, std::size_t{0});
    }
    {
      IncrOwner lying(100, 120u << 20);
      QTRY_VERIFY(lying.sent > 0 && x_->Reader(Which::Clipboard).TooLong());
      QCOMPARE(x_->Reader(Which::Clipboard).Text(), std::string());
      QVERIFY(x_->BytesReceived(Which::Clipboard) <= lexra::kClipboardReadCap + 32768);
      QTest::qWait(100);  // room for pieces nobody asked for
      QVERIFY(lying.sent <= lexra::kClipboardReadCap + 2 * 32768);
    }
    {
      IncrOwner honest(100, 5000);
      EXPECT_READS(Which::Clipboard, std::string(5000, 'p'));
      QVERIFY(!x_->Reader(Which::Clipboard).TooLong());
    }
    Own("clipboard", "apple");
    EXPECT_READS(Which::Clipboard, "apple");
    QVERIFY(!x_->Reader(Which::Clipboard).TooLong());
  }

  void anOwnerThatNeverAnswers_holdsNothing() {
    Want(Which::Clipboard);
    QSignalSpy changed(x_.get(), &X11Selections::changed);
    // A client that takes the clipboard and then never answers.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    QVERIFY(xcb_connection_has_error(c) == 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
    xcb_set_selection_owner(c, w, atom->atom, XCB_CURRENT_TIME);
    free(atom);
    xcb_flush(c);
    // Nothing waits for it: the next copy is read at once...
    QTest::qWait(100);
    QCOMPARE(changed.count(), 0);
    Own("clipboard", "walk");
    EXPECT_READS(Which::Clipboard, "walk");
    // ...and alone, it is given up after the timeout, reading as no text.
    xcb_set_selection_owner(c, w, XCB_ATOM_NONE, XCB_CURRENT_TIME);
    xcb_set_selection_owner(c, w, XCB_ATOM_NONE, XCB_CURRENT_TIME);
    xcb_intern_atom_reply_t* again = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
    xcb_set_selection_owner(c, w, again->atom, XCB_CURRENT_TIME);
    free(again);
    xcb_flush(c);
    const int before = changed.count();
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() > before, 10000);
    QCOMPARE(x_->Reader(Which::Clipboard).Text(), std::string());
    QVERIFY(!x_->Reader(Which::Clipboard).HasText());
    xcb_disconnect(c);
    // The owner gone: the clipboard holds nothing.
    QTRY_VERIFY(!x_->Reader(Which::Clipboard).HasText());
  }

  void aFloodOfOwners_startsFewTransfers_theNextOwnerIsAskedOnce_data() {
    QTest::addColumn<Which>("which");
    QTest::addColumn<bool>("silent");
    QTest::newRow("clipboard, a flooder that never answers") << Which::Clipboard << true;
    QTest::newRow("clipboard, a flooder that refuses") << Which::Clipboard << false;
    QTest::newRow("selection, a flooder that never answers") << Which::Primary << true;
    QTest::newRow("selection, a flooder that refuses") << Which::Primary << false;
  }
  void aFloodOfOwners_startsFewTransfers_theNextOwnerIsAskedOnce() {
    QFETCH(Which, which);
    QFETCH(bool, silent);
    Want(which);
    const std::size_t startedBefore = x_->TransfersStarted(which);
    const auto floodStart = std::chrono::steady_clock::now();
    Flooder flooder(which, silent, 200000, std::chrono::milliseconds(1500));
    QTRY_VERIFY_WITH_TIMEOUT(flooder.done, 10000);
    const auto flood = std::chrono::steady_clock::now() - floodStart;
    QVERIFY(flooder.changes > 1000);
    // The transfers the flood cost: one a gap at most (and one more for the
    // change that came after the last gap), not one a change.
    const std::size_t started = x_->TransfersStarted(which) - startedBefore;
    QVERIFY2(started <= static_cast<std::size_t>(flood / lexra::kMinTransferGap) + 2,
             qPrintable(QStringLiteral("%1 transfers for %2 changes").arg(started).arg(flooder.changes)));
    // The next owner is read, and asked only for its text.
    CountingOwner next(which, "walked");
    EXPECT_READS(which, "walked");
    QTest::qWait(300);  // room for requests that must not come
    QCOMPARE(next.requests, 1);
    QCOMPARE(x_->Reader(which).Text(), std::string("walked"));
  }
};

QTEST_GUILESS_MAIN(X11SelectionsTest)
#include "x11_selections_test.moc"
