#include "app/x11_selections.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>

#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "skin/qt/qt_text.h"

namespace lexra {

struct X11Selections::Selection {
  Which which;
  xcb_atom_t atom = XCB_ATOM_NONE;
  // What the reader gives: valid once `known`.
  bool known = false;
  std::string text;
  bool hasText = false;
  bool tooLong = false;
  // The transfer going on, if any.
  bool fetching = false;
  xcb_atom_t property = XCB_ATOM_NONE;
  xcb_atom_t target = XCB_ATOM_NONE;
  xcb_timestamp_t time = XCB_CURRENT_TIME;
  bool incr = false;
  xcb_atom_t incrType = XCB_ATOM_NONE;
  std::string data;
  std::size_t received = 0;
  std::size_t started = 0;
  std::size_t ownerChanges = 0;
  QTimer* timeout = nullptr;
  // Which change to fetch, and when.
  SelectionTransfers plan;
  QTimer* wake = nullptr;
  // The owner check going on: its request, and its answer once read.
  unsigned int checkSequence = 0;
  bool answered = false;
  std::optional<xcb_window_t> answeredOwner;
  std::unique_ptr<SelectionReader> reader;
};

class X11Selections::SelectionReader final : public ClipboardReader {
 public:
  SelectionReader(X11Selections& owner, Selection& s) : owner_(owner), s_(s) {}
  std::string Text() override {
    if (!s_.known && !s_.fetching) {
      s_.plan.FetchRequested();
      owner_.Advance(s_);
      owner_.Flush();
    }
    return s_.known ? s_.text : std::string();
  }
  bool HasText() override { return s_.known && s_.hasText; }
  bool TooLong() override { return s_.known && s_.tooLong; }
  bool Pending() override { return !s_.known; }

 private:
  X11Selections& owner_;
  Selection& s_;
};

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The changes of owner the reader hears of.
constexpr std::uint32_t kOwnerEvents = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                       XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                       XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// At most `words` 32-bit units of `property` on `window`, of any type; the
// read deletes the property when `remove` is set. Null when the server
// gives no reply.
Reply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                            bool remove, std::uint32_t words) {
  return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
      c, xcb_get_property(c, remove ? 1 : 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr));
}

}  // namespace

std::unique_ptr<X11Selections> X11Selections::Connect(const char* display) {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(display, &screenNumber);
  if (c == nullptr || xcb_connection_has_error(c) != 0) {
    if (c != nullptr) xcb_disconnect(c);
    return nullptr;
  }
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
  Reply<xcb_xfixes_query_version_reply_t> version(
      xfixes != nullptr && xfixes->present != 0
          ? xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr)
          : nullptr);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (!version || screens.rem == 0) {
    xcb_disconnect(c);
    return nullptr;
  }
  // An unmapped window of our own: the requestor of every transfer, whose
  // properties receive the text.
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  std::unique_ptr<X11Selections> self(new X11Selections(c, window, screens.data->root, xfixes->first_event));
  if (!self->InternAtoms()) return nullptr;
  for (auto& s : self->selections_) xcb_xfixes_select_selection_input(c, window, s->atom, kOwnerEvents);
  xcb_flush(c);
  if (xcb_connection_has_error(c) != 0) return nullptr;
  return self;
}

X11Selections::X11Selections(xcb_connection_t* connection, std::uint32_t window, std::uint32_t root,
                             std::uint8_t xfixesFirstEvent)
    : connection_(connection), window_(window), root_(root), xfixesFirstEvent_(xfixesFirstEvent) {
  for (Which which : {Which::Clipboard, Which::Primary}) {
    auto s = std::make_unique<Selection>();
    s->which = which;
    s->reader = std::make_unique<SelectionReader>(*this, *s);
    s->timeout = new QTimer(this);
    s->timeout->setSingleShot(true);
    Selection* raw = s.get();
    connect(s->timeout, &QTimer::timeout, this, [this, raw] {
      // The owner stopped answering: give up; nothing waited for it.
      Fail(*raw);
      Advance(*raw);
      Flush();
    });
    s->wake = new QTimer(this);
    s->wake->setSingleShot(true);
    s->wake->setTimerType(Qt::PreciseTimer);
    connect(s->wake, &QTimer::timeout, this, [this, raw] {
      Advance(*raw);
      Flush();
    });
    selections_[static_cast<int>(which)] = std::move(s);
  }
  notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { ProcessEvents(); });
}

X11Selections::~X11Selections() {
  delete notifier_;
  xcb_disconnect(connection_);
}

bool X11Selections::InternAtoms() {
  selections_[0]->atom = Intern(connection_, "CLIPBOARD");
  selections_[1]->atom = XCB_ATOM_PRIMARY;
  utf8String_ = Intern(connection_, "UTF8_STRING");
  incr_ = Intern(connection_, "INCR");
  for (std::size_t i = 0; i < kProperties; ++i)
    properties_[i] = Intern(connection_, ("LEXRA_SELECTION_" + std::to_string(i)).c_str());
  return selections_[0]->atom != XCB_ATOM_NONE && utf8String_ != XCB_ATOM_NONE && incr_ != XCB_ATOM_NONE &&
         properties_.back() != XCB_ATOM_NONE;
}

ClipboardReader& X11Selections::Reader(Which which) { return *selections_[static_cast<int>(which)]->reader; }

std::size_t X11Selections::BytesReceived(Which which) const {
  return selections_[static_cast<int>(which)]->received;
}

std::size_t X11Selections::TransfersStarted(Which which) const {
  return selections_[static_cast<int>(which)]->started;
}

std::size_t X11Selections::OwnerChanges(Which which) const {
  return selections_[static_cast<int>(which)]->ownerChanges;
}

void X11Selections::AddEventHandler(std::function<void(const void* event)> handler) {
  eventHandlers_.push_back(std::move(handler));
}

void X11Selections::Refresh(Which which) {
  Selection& s = *selections_[static_cast<int>(which)];
  s.known = false;
  if (s.plan.Refresh()) Cancel(s);
  Advance(s);
  Flush();
}

void X11Selections::SetWanted(Which which, bool wanted) {
  Selection& s = *selections_[static_cast<int>(which)];
  s.plan.SetWanted(wanted);
  Advance(s);
  Flush();
}

void X11Selections::Flush() {
  xcb_flush(connection_);
  // A write the server was slow to take may have read what it sent
  // meanwhile into the connection's queues, where the notifier does not see
  // it: a pass looks.
  QueuePass();
}

void X11Selections::QueuePass() {
  if (passQueued_) return;
  passQueued_ = true;
  QMetaObject::invokeMethod(this, &X11Selections::ProcessEvents, Qt::QueuedConnection);
}

bool X11Selections::ReadEvents(int& read, bool queuedOnly) {
  for (; read < kEventsPerPass; ++read) {
    xcb_generic_event_t* raw =
        queuedOnly ? xcb_poll_for_queued_event(connection_) : xcb_poll_for_event(connection_);
    if (raw == nullptr) return true;
    Reply<xcb_generic_event_t> event(raw);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_NOTIFY) {
      OnSelectionNotify(event.get());
    } else if (type == XCB_PROPERTY_NOTIFY) {
      OnPropertyNotify(event.get());
    } else if (type == xfixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
      OnOwnerChanged(event.get());
    } else if (type != 0) {
      for (const auto& handler : eventHandlers_) handler(event.get());
    }
    // Errors (type 0) of an abandoned transfer are of no interest.
  }
  return false;
}

void X11Selections::ProcessEvents() {
  passQueued_ = false;
  if (xcb_connection_has_error(connection_) != 0) {
    // The server is gone: the readers keep what they have.
    notifier_->setEnabled(false);
    return;
  }
  int read = 0;
  bool drained = ReadEvents(read, /*queuedOnly=*/false);
  if (drained) {
    // The answers to owner checks. The events the server sent before an
    // answer have arrived by the time it has, but reading it may have put
    // some in the queue behind it: they are handled before the answer.
    for (auto& s : selections_) {
      if (!s->plan.Checking() || s->answered) continue;
      void* reply = nullptr;
      xcb_generic_error_t* error = nullptr;
      if (xcb_poll_for_reply(connection_, s->checkSequence, &reply, &error) == 0) continue;
      s->answered = true;
      s->answeredOwner.reset();
      if (reply != nullptr) s->answeredOwner = static_cast<xcb_get_selection_owner_reply_t*>(reply)->owner;
      std::free(reply);
      std::free(error);
    }
    drained = ReadEvents(read, /*queuedOnly=*/true);
  }
  if (drained) {
    for (auto& s : selections_) {
      if (!s->answered) continue;
      s->answered = false;
      s->plan.CheckAnswered(s->answeredOwner);
    }
  }
  // Only now, with what had arrived read, is the newest change known.
  for (auto& s : selections_) Advance(*s);
  xcb_flush(connection_);
  // More may be waiting, already read from the socket (so the notifier
  // would not tell): the next pass comes after the window's own events.
  if (!drained) QueuePass();
}

void X11Selections::Advance(Selection& s) {
  using Kind = SelectionTransfers::Step::Kind;
  // A Mute or a Listen is followed by what comes next (at most one of each).
  for (int i = 0; i < 3; ++i) {
    const auto now = SelectionTransfers::Clock::now();
    const SelectionTransfers::Step step = s.plan.Next(now);
    if (step.wakeAt) {
      // The earliest time asked for wins.
      const auto left =
          std::max(std::chrono::ceil<std::chrono::milliseconds>(*step.wakeAt - now), std::chrono::milliseconds(0));
      if (!s.wake->isActive() || left.count() < s.wake->remainingTime()) s.wake->start(left);
    }
    switch (step.kind) {
      case Kind::Mute:
      case Kind::Listen:
        xcb_xfixes_select_selection_input(connection_, window_, s.atom, step.kind == Kind::Mute ? 0 : kOwnerEvents);
        continue;
      case Kind::Check:
        s.checkSequence = xcb_get_selection_owner(connection_, s.atom).sequence;
        s.answered = false;
        break;
      case Kind::Start:
        Start(s, step.time);
        break;
      case Kind::NoOwner:
        Finish(s, {}, false, false);
        break;
      case Kind::Wait:
        break;
    }
    return;
  }
}

void X11Selections::Start(Selection& s, std::uint32_t time) {
  if (xcb_connection_has_error(connection_) != 0) {
    s.plan.TransferEnded();
    return;
  }
  // Each transfer gets a property of its own from a ring, so a late answer
  // to an abandoned transfer never lands in the current one.
  s.fetching = true;
  s.property = properties_[nextProperty_++ % kProperties];
  s.target = utf8String_;
  s.time = time;
  s.incr = false;
  s.data.clear();
  s.received = 0;
  ++s.started;
  xcb_delete_property(connection_, window_, s.property);
  xcb_convert_selection(connection_, window_, s.atom, s.target, s.property, time);
  s.timeout->start(kStepTimeout);
}

void X11Selections::Cancel(Selection& s, bool deleteProperty) {
  if (!s.fetching) return;
  s.fetching = false;
  s.plan.TransferEnded();
  s.timeout->stop();
  // What an owner wrote stays on the server only until it is deleted.
  if (deleteProperty) xcb_delete_property(connection_, window_, s.property);
  s.data = std::string();
}

void X11Selections::Finish(Selection& s, std::string text, bool hasText, bool tooLong) {
  if (s.fetching) {
    s.fetching = false;
    s.plan.TransferEnded();
    s.timeout->stop();
  }
  s.data = std::string();
  s.known = true;
  s.text = std::move(text);
  s.hasText = hasText;
  s.tooLong = tooLong;
  emit changed(s.which);
}

void X11Selections::Fail(Selection& s) {
  Cancel(s);
  Finish(s, {}, false, false);
}

void X11Selections::OnOwnerChanged(const void* raw) {
  const auto* event = static_cast<const xcb_xfixes_selection_notify_event_t*>(raw);
  for (auto& p : selections_) {
    Selection& s = *p;
    if (event->selection != s.atom) continue;
    // Only noted: the pass acts on the newest change once it has read all.
    s.known = false;
    ++s.ownerChanges;
    if (s.plan.OwnerChanged(event->selection_timestamp, event->owner, SelectionTransfers::Clock::now())) Cancel(s);
  }
}

void X11Selections::OnSelectionNotify(const void* raw) {
  const auto* event = static_cast<const xcb_selection_notify_event_t*>(raw);
  if (event->requestor != window_) return;
  for (auto& p : selections_) {
    Selection& s = *p;
    if (!s.fetching || s.incr || event->selection != s.atom) continue;
    if (event->property == XCB_ATOM_NONE) {
      // Refused. UTF-8 text is asked first, then Latin-1.
      if (event->target != s.target || event->time != s.time) continue;
      if (s.target == utf8String_) {
        s.target = XCB_ATOM_STRING;
        xcb_convert_selection(connection_, window_, s.atom, s.target, s.property, s.time);
        xcb_flush(connection_);
        s.timeout->start(kStepTimeout);
      } else {
        Finish(s, {}, false, false);
      }
      return;
    }
    if (event->property != s.property) continue;
    // One byte over the cap is enough to know the text is too long.
    const std::uint32_t words = static_cast<std::uint32_t>(kClipboardReadCap / 4 + 1);
    const auto reply = GetProperty(connection_, window_, s.property, /*remove=*/false, words);
    if (!reply) {
      Fail(s);
      return;
    }
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::size_t size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    if (reply->type == incr_) {
      // The owner sends the text in pieces; it announces at least its size.
      std::uint32_t announced = 0;
      if (size >= 4) std::memcpy(&announced, value, 4);
      if (announced > kClipboardReadCap) {
        // Left as it is, the property never asks the owner for a piece.
        Cancel(s, /*deleteProperty=*/false);
        Finish(s, {}, true, true);
        return;
      }
      s.incr = true;
      s.incrType = XCB_ATOM_NONE;
      xcb_delete_property(connection_, window_, s.property);  // asks for the first piece
      xcb_flush(connection_);
      s.timeout->start(kStepTimeout);
      return;
    }
    s.received = size;
    if (size + reply->bytes_after > kClipboardReadCap) {
      Cancel(s);
      Finish(s, {}, true, true);
      return;
    }
    std::string text = Decode(reply->type, value, size);
    xcb_delete_property(connection_, window_, s.property);
    xcb_flush(connection_);
    Finish(s, std::move(text), reply->type != XCB_ATOM_NONE, false);
    return;
  }
}

void X11Selections::OnPropertyNotify(const void* raw) {
  const auto* event = static_cast<const xcb_property_notify_event_t*>(raw);
  if (event->window != window_ || event->state != XCB_PROPERTY_NEW_VALUE) return;
  for (auto& p : selections_) {
    Selection& s = *p;
    if (!s.fetching || !s.incr || event->atom != s.property) continue;
    const std::size_t room = kClipboardReadCap - s.data.size();
    const std::uint32_t words = static_cast<std::uint32_t>(room / 4 + 1);
    // Reading a piece whole deletes it, which asks the owner for the next.
    const auto reply = GetProperty(connection_, window_, s.property, /*remove=*/true, words);
    if (!reply) {
      Fail(s);
      return;
    }
    const std::size_t size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    s.received += size;
    if (size == 0) {
      // The empty piece ends the text.
      const xcb_atom_t type = s.incrType != XCB_ATOM_NONE ? s.incrType : reply->type;
      std::string text = Decode(type, s.data.data(), s.data.size());
      Finish(s, std::move(text), true, false);
      return;
    }
    if (s.data.size() + size + reply->bytes_after > kClipboardReadCap) {
      // No deletion asks for the next piece: the owner's transfer stops.
      Cancel(s, /*deleteProperty=*/false);
      Finish(s, {}, true, true);
      return;
    }
    if (s.incrType == XCB_ATOM_NONE) s.incrType = reply->type;
    s.data.append(static_cast<const char*>(xcb_get_property_value(reply.get())), size);
    s.timeout->start(kStepTimeout);
    return;
  }
}

std::string X11Selections::Decode(std::uint32_t type, const char* data, std::size_t size) const {
  const auto n = static_cast<qsizetype>(size);
  return FromQString(type == utf8String_ ? QString::fromUtf8(data, n) : QString::fromLatin1(data, n));
}

}  // namespace lexra
