#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst3/Abi.h"

// The host's side of the interface: the objects a host hands a plug-in (byte stream, event list,
// parameter changes with their value queues, component handler, host application). Each lives as
// long as its owner keeps it; the references a plug-in takes are counted but never delete it.
namespace vst3 {

// The face a plug-in holds for one of the host's objects.
template <class Owner>
struct HostFace {
  const void* calls;
  Owner* owner;
};

// A byte stream in memory: writes append, reads run from a position that starts at 0.
class MemoryStream {
 public:
  MemoryStream();
  explicit MemoryStream(std::vector<uint8_t> bytes);
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  v3_bstream** Interface() { return reinterpret_cast<v3_bstream**>(&face_); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // The most bytes the stream takes in all, as a full disk would.
  void LimitSize(size_t bytes) { limit_ = bytes; }
  // The most bytes one read or write moves, as a stream that delivers its data in pieces.
  void LimitPerCall(size_t bytes) { perCall_ = bytes; }

 private:
  struct Calls;
  HostFace<MemoryStream> face_;
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  size_t limit_ = SIZE_MAX;
  size_t perCall_ = SIZE_MAX;
};

// The events of one block, as the host hands them over.
class EventList {
 public:
  EventList();
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  v3_event_list** Interface() { return reinterpret_cast<v3_event_list**>(&face_); }
  void Reserve(size_t count) { events_.reserve(count); }
  void Clear() { events_.clear(); }
  void Add(const v3_event& event) { events_.push_back(event); }
  static v3_event NoteOn(int32_t offset, int16_t channel, int16_t pitch, float velocity);
  static v3_event NoteOff(int32_t offset, int16_t channel, int16_t pitch);
  const std::vector<v3_event>& Events() const { return events_; }
  // A careless host's count: the list claims count events, those past the ones it holds repeating
  // them in turn (0: the count it holds).
  void Claim(uint32_t count) { claimed_ = count; }
  // How many events the plug-in read.
  uint64_t Reads() const { return reads_; }

 private:
  struct Calls;
  HostFace<EventList> face_;
  std::vector<v3_event> events_;
  uint32_t claimed_ = 0;
  uint64_t reads_ = 0;
};

// The parameter changes of one block: one value queue per parameter, points in order.
class ParameterChanges {
 public:
  // Room for queues parameters and points points per queue, so that adding never allocates.
  explicit ParameterChanges(size_t queues = 16, size_t points = 16);
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  v3_param_changes** Interface() { return reinterpret_cast<v3_param_changes**>(&face_); }
  void Clear();
  // A point on the parameter's queue (made on first use); false when the room is used up.
  bool Add(v3_param_id id, int32_t offset, double value);
  struct Point {
    v3_param_id id;
    int32_t offset;
    double value;
  };
  // Every point, queue by queue.
  std::vector<Point> Points() const;
  // A careless host's counts: each queue claims points points, those past the ones it holds
  // repeating its last (0: the points it holds).
  void ClaimPoints(int32_t points) { claimedPoints_ = points; }
  // How many points the plug-in read.
  uint64_t PointReads() const { return pointReads_; }

 private:
  struct Calls;
  struct Queue {
    HostFace<Queue> face;
    ParameterChanges* changes = nullptr;
    v3_param_id id = 0;
    std::vector<std::pair<int32_t, double>> points;
  };
  Queue* QueueFor(v3_param_id id, int32_t* index);

  HostFace<ParameterChanges> face_;
  std::vector<Queue> queues_;
  size_t used_ = 0;
  size_t pointRoom_;
  int32_t claimedPoints_ = 0;
  uint64_t pointReads_ = 0;
};

// A component handler that records what the plug-in tells the host.
class ComponentHandler {
 public:
  ComponentHandler();
  ComponentHandler(const ComponentHandler&) = delete;
  ComponentHandler& operator=(const ComponentHandler&) = delete;

  v3_component_handler** Interface() { return reinterpret_cast<v3_component_handler**>(&face_); }
  enum class Call { kBegin, kPerform, kEnd, kRestart };
  struct Record {
    Call call;
    v3_param_id id;  // the restart flags for a restart
    double value;
  };
  const std::vector<Record>& Records() const { return records_; }
  void Clear() { records_.clear(); }
  int32_t References() const { return references_.load(); }

 private:
  struct Calls;
  HostFace<ComponentHandler> face_;
  std::vector<Record> records_;
  std::atomic<int32_t> references_{0};
};

// The host application a plug-in is initialised with: its name.
class HostApplication {
 public:
  explicit HostApplication(const char* name);
  HostApplication(const HostApplication&) = delete;
  HostApplication& operator=(const HostApplication&) = delete;

  v3_funknown** Interface() { return reinterpret_cast<v3_funknown**>(&face_); }

 private:
  struct Calls;
  HostFace<HostApplication> face_;
  std::string name_;
};

}  // namespace vst3
