/*
 * Host-side objects for the VST3 C interfaces: a memory byte stream, an event list, parameter
 * changes with per-parameter value queues, a component handler that records its calls, and a host
 * application. Each object holds a face whose first member points to a static call table and whose
 * owner points back to the object. The plug-in receives the face's address as its object, and
 * every call casts that self pointer back to the face to reach the owner. Reference counting does
 * nothing except in the component handler, so each object lives exactly as long as its C++ owner.
 * Some objects can report more items than they store, or hand out fewer bytes per call, and they
 * count how often they are read.
 */
#include "platform/vst3/HostObjects.h"

#include <algorithm>
#include <cstring>

#include "platform/vst3/Utf16.h"

namespace vst3 {

namespace {

// Only valid when self is the address of a HostFace<Owner>, which is what each object hands out.
template <class Owner>
Owner* OwnerOf(void* self) {
  return static_cast<HostFace<Owner>*>(self)->owner;
}

// The unknown calls of an object that answers only for its own interface id.
template <class Owner, const v3_tuid& kIid>
struct Unknown {
  // Answers for the base unknown id and the object's own id by returning the same face, with no
  // reference taken; any other id gives a null object.
  static v3_result Query(void* self, const v3_tuid iid, void** object) {
    if (object == nullptr) return V3_INVALID_ARG;
    const uint8_t* id = reinterpret_cast<const uint8_t*>(iid);
    if (SameId(id, v3_funknown_iid) || SameId(id, kIid)) {
      *object = self;
      return V3_OK;
    }
    *object = nullptr;
    return V3_NO_INTERFACE;
  }
  // The counts stay at 1 because the owning C++ object controls the lifetime.
  static uint32_t Ref(void*) { return 1; }
  static uint32_t Unref(void*) { return 1; }
  static constexpr v3_funknown kTable{Query, Ref, Unref};
};

}  // namespace

struct MemoryStream::Calls {
  // Copies the smallest of the bytes left, the bytes asked for, and perCall_. With 10 bytes at
  // position 8, a request of 4 and perCall_ 64, it copies 2 and moves to position 10. At the end
  // it still returns V3_OK, with a count of 0.
  static v3_result Read(void* self, void* buffer, int32_t size, int32_t* done) {
    MemoryStream* stream = OwnerOf<MemoryStream>(self);
    if (buffer == nullptr || size < 0) return V3_INVALID_ARG;
    const size_t count =
        std::min({stream->bytes_.size() - stream->position_, static_cast<size_t>(size), stream->perCall_});
    if (count > 0) std::memcpy(buffer, stream->bytes_.data() + stream->position_, count);
    stream->position_ += count;
    if (done) *done = static_cast<int32_t>(count);
    return V3_OK;
  }
  static v3_result Write(void* self, void* buffer, int32_t size, int32_t* done) {
    MemoryStream* stream = OwnerOf<MemoryStream>(self);
    if (buffer == nullptr || size < 0) return V3_INVALID_ARG;
    // Writes always append at the end, whatever position_ is. Once limit_ is reached, room is 0
    // and the call succeeds with a count of 0 rather than failing.
    const size_t room = stream->limit_ > stream->bytes_.size() ? stream->limit_ - stream->bytes_.size() : 0;
    const size_t count = std::min({room, static_cast<size_t>(size), stream->perCall_});
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    stream->bytes_.insert(stream->bytes_.end(), bytes, bytes + count);
    if (done) *done = static_cast<int32_t>(count);
    return V3_OK;
  }
  static v3_result Seek(void* self, int64_t position, int32_t mode, int64_t* result) {
    MemoryStream* stream = OwnerOf<MemoryStream>(self);
    // An unknown mode falls through to the end as its base, but it is rejected on the next check.
    // Targets past the last byte are refused, so position_ never exceeds the stream's size.
    const int64_t base = mode == V3_SEEK_SET   ? 0
                         : mode == V3_SEEK_CUR ? static_cast<int64_t>(stream->position_)
                                               : static_cast<int64_t>(stream->bytes_.size());
    const int64_t target = base + position;
    if (mode < V3_SEEK_SET || mode > V3_SEEK_END || target < 0 ||
        target > static_cast<int64_t>(stream->bytes_.size()))
      return V3_INVALID_ARG;
    stream->position_ = static_cast<size_t>(target);
    if (result) *result = target;
    return V3_OK;
  }
  static v3_result Tell(void* self, int64_t* position) {
    if (position == nullptr) return V3_INVALID_ARG;
    *position = static_cast<int64_t>(OwnerOf<MemoryStream>(self)->position_);
    return V3_OK;
  }
  static constexpr struct : v3_funknown {
    v3_bstream stream;
  } kTable{Unknown<MemoryStream, v3_bstream_iid>::kTable, v3_bstream{Read, Write, Seek, Tell}};
};

MemoryStream::MemoryStream() : face_{&Calls::kTable, this} {}
MemoryStream::MemoryStream(std::vector<uint8_t> bytes)
    : face_{&Calls::kTable, this}, bytes_(std::move(bytes)) {}

struct EventList::Calls {
  // A nonzero claimed_ replaces the real size as the reported count.
  static uint32_t Count(void* self) {
    const EventList* list = OwnerOf<EventList>(self);
    return list->claimed_ > 0 ? list->claimed_ : static_cast<uint32_t>(list->events_.size());
  }
  // reads_ counts every call, including rejected ones. The index wraps modulo the stored count:
  // with 3 events stored and 5 claimed, index 4 returns events[1].
  static v3_result Get(void* self, int32_t index, v3_event* event) {
    EventList* list = OwnerOf<EventList>(self);
    ++list->reads_;
    const std::vector<v3_event>& events = list->events_;
    if (event == nullptr || index < 0 || events.empty() || static_cast<uint32_t>(index) >= Count(self))
      return V3_INVALID_ARG;
    *event = events[static_cast<size_t>(index) % events.size()];
    return V3_OK;
  }
  static v3_result Add(void* self, v3_event* event) {
    if (event == nullptr) return V3_INVALID_ARG;
    OwnerOf<EventList>(self)->events_.push_back(*event);
    return V3_OK;
  }
  static constexpr v3_event_list_cpp kTable{Unknown<EventList, v3_event_list_iid>::kTable,
                                            v3_event_list{Count, Get, Add}};
};

EventList::EventList() : face_{&Calls::kTable, this} {}

// Fields not set here stay zero. A note id of -1 means the note carries no id.
v3_event EventList::NoteOn(int32_t offset, int16_t channel, int16_t pitch, float velocity) {
  v3_event event{};
  event.sample_offset = offset;
  event.type = V3_EVENT_NOTE_ON;
  event.note_on.channel = channel;
  event.note_on.pitch = pitch;
  event.note_on.velocity = velocity;
  event.note_on.note_id = -1;
  return event;
}

v3_event EventList::NoteOff(int32_t offset, int16_t channel, int16_t pitch) {
  v3_event event{};
  event.sample_offset = offset;
  event.type = V3_EVENT_NOTE_OFF;
  event.note_off.channel = channel;
  event.note_off.pitch = pitch;
  event.note_off.note_id = -1;
  return event;
}

struct ParameterChanges::Calls {
  // A value queue.
  static Queue* Of(void* self) { return static_cast<HostFace<Queue>*>(self)->owner; }
  static v3_param_id Id(void* self) { return Of(self)->id; }
  static int32_t PointCount(void* self) {
    const Queue* queue = Of(self);
    // A nonzero claimedPoints_ on the owning changes object overrides every queue's real point
    // count.
    const int32_t claimed = queue->changes->claimedPoints_;
    return claimed > 0 ? claimed : static_cast<int32_t>(queue->points.size());
  }
  static v3_result GetPoint(void* self, int32_t index, int32_t* offset, double* value) {
    const Queue* queue = Of(self);
    ++queue->changes->pointReads_;
    if (offset == nullptr || value == nullptr || index < 0 || queue->points.empty() ||
        index >= PointCount(self))
      return V3_INVALID_ARG;
    // When more points are claimed than stored, the index is clamped to the last one: with 2
    // points and 4 claimed, index 3 returns points[1].
    const size_t at = std::min(static_cast<size_t>(index), queue->points.size() - 1);
    *offset = queue->points[at].first;
    *value = queue->points[at].second;
    return V3_OK;
  }
  static v3_result AddPoint(void* self, int32_t offset, double value, int32_t* index) {
    Queue* queue = Of(self);
    // The limit is the vector's capacity, which the constructor's reserve made at least
    // pointRoom_. A full queue gives V3_FALSE and adds nothing.
    if (queue->points.size() == queue->points.capacity()) return V3_FALSE;
    queue->points.emplace_back(offset, value);
    if (index) *index = static_cast<int32_t>(queue->points.size() - 1);
    return V3_OK;
  }
  static constexpr v3_param_value_queue_cpp kQueueTable{
      Unknown<Queue, v3_param_value_queue_iid>::kTable,
      v3_param_value_queue{Id, PointCount, GetPoint, AddPoint}};

  // The list of queues.
  static int32_t Count(void* self) { return static_cast<int32_t>(OwnerOf<ParameterChanges>(self)->used_); }
  static v3_param_value_queue** GetData(void* self, int32_t index) {
    ParameterChanges* changes = OwnerOf<ParameterChanges>(self);
    // Only queues taken since the last Clear are reachable.
    if (index < 0 || static_cast<size_t>(index) >= changes->used_) return nullptr;
    return reinterpret_cast<v3_param_value_queue**>(&changes->queues_[static_cast<size_t>(index)].face);
  }
  static v3_param_value_queue** AddData(void* self, v3_param_id* id, int32_t* index) {
    if (id == nullptr) return nullptr;
    // Returns the queue already holding this id, or takes the next free one; null once every queue
    // is in use.
    Queue* queue = OwnerOf<ParameterChanges>(self)->QueueFor(*id, index);
    return queue ? reinterpret_cast<v3_param_value_queue**>(&queue->face) : nullptr;
  }
  static constexpr v3_param_changes_cpp kTable{Unknown<ParameterChanges, v3_param_changes_iid>::kTable,
                                               v3_param_changes{Count, GetData, AddData}};
};

// queues_ is sized once here and never resized, so each queue's address, and the self pointer in
// its face, stays fixed. Each queue points back to this object for claimedPoints_ and pointReads_.
ParameterChanges::ParameterChanges(size_t queues, size_t points)
    : face_{&Calls::kTable, this}, queues_(queues), pointRoom_(points) {
  for (Queue& queue : queues_) {
    queue.face = HostFace<Queue>{&Calls::kQueueTable, &queue};
    queue.changes = this;
    queue.points.reserve(points);
  }
}

// Only the used queues hold points; QueueFor clears any other queue when it takes it.
void ParameterChanges::Clear() {
  for (size_t i = 0; i < used_; ++i) queues_[i].points.clear();
  used_ = 0;
}

// Searches linearly, so each id gets at most one queue; the index of that queue is reported
// through index.
ParameterChanges::Queue* ParameterChanges::QueueFor(v3_param_id id, int32_t* index) {
  for (size_t i = 0; i < used_; ++i) {
    if (queues_[i].id == id) {
      if (index) *index = static_cast<int32_t>(i);
      return &queues_[i];
    }
  }
  if (used_ == queues_.size()) return nullptr;
  Queue& queue = queues_[used_];
  queue.id = id;
  queue.points.clear();
  if (index) *index = static_cast<int32_t>(used_);
  ++used_;
  return &queue;
}

bool ParameterChanges::Add(v3_param_id id, int32_t offset, double value) {
  Queue* queue = QueueFor(id, nullptr);
  // Stops at pointRoom_ points per queue: with room 2, a third Add for the same id returns false.
  if (queue == nullptr || queue->points.size() == pointRoom_) return false;
  queue->points.emplace_back(offset, value);
  return true;
}

// Flattens the queues in the order they were taken, with each queue's points in the order they
// were added.
std::vector<ParameterChanges::Point> ParameterChanges::Points() const {
  std::vector<Point> points;
  for (size_t i = 0; i < used_; ++i) {
    for (const auto& [offset, value] : queues_[i].points) points.push_back({queues_[i].id, offset, value});
  }
  return points;
}

struct ComponentHandler::Calls {
  // Every handler call succeeds and is appended in order; Restart stores its flags in the id
  // field.
  static v3_result Log(void* self, Call call, v3_param_id id, double value) {
    OwnerOf<ComponentHandler>(self)->records_.push_back({call, id, value});
    return V3_OK;
  }
  static v3_result Begin(void* self, v3_param_id id) { return Log(self, Call::kBegin, id, 0.0); }
  static v3_result Perform(void* self, v3_param_id id, double value) {
    return Log(self, Call::kPerform, id, value);
  }
  static v3_result End(void* self, v3_param_id id) { return Log(self, Call::kEnd, id, 0.0); }
  static v3_result Restart(void* self, int32_t flags) {
    return Log(self, Call::kRestart, static_cast<v3_param_id>(flags), 0.0);
  }
  // Unlike the other objects, this one keeps an atomic count, and each call returns the count
  // after the change.
  static uint32_t Ref(void* self) {
    return static_cast<uint32_t>(OwnerOf<ComponentHandler>(self)->references_.fetch_add(1) + 1);
  }
  static uint32_t Unref(void* self) {
    return static_cast<uint32_t>(OwnerOf<ComponentHandler>(self)->references_.fetch_sub(1) - 1);
  }
  static constexpr struct : v3_funknown {
    v3_component_handler handler;
  } kTable{v3_funknown{Unknown<ComponentHandler, v3_component_handler_iid>::Query, Ref, Unref},
           v3_component_handler{Begin, Perform, End, Restart}};
};

ComponentHandler::ComponentHandler() : face_{&Calls::kTable, this} {}

struct HostApplication::Calls {
  static v3_result GetName(void* self, v3_str_128 name) {
    if (name == nullptr) return V3_INVALID_ARG;
    CopyUtf16(name, 128, OwnerOf<HostApplication>(self)->name_.c_str());
    return V3_OK;
  }
  // Never creates anything; it clears object when one is given.
  static v3_result CreateInstance(void*, v3_tuid, v3_tuid, void** object) {
    if (object != nullptr) *object = nullptr;
    return V3_NOT_IMPLEMENTED;
  }
  static constexpr v3_host_application_cpp kTable{Unknown<HostApplication, v3_host_application_iid>::kTable,
                                                  v3_host_application{GetName, CreateInstance}};
};

// A null name becomes an empty one, so GetName always has a string to copy.
HostApplication::HostApplication(const char* name) : face_{&Calls::kTable, this}, name_(name ? name : "") {}

}  // namespace vst3
