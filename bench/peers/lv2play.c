/* Plays one of the instrument's measuring workloads through an LV2 instrument, offline, on the
 * calling thread, and prints how fast it went:
 *
 *   lv2play URI kick|chords|dense
 *
 * The workloads are those of harness/Workloads.cpp (the notes, their frames, 44100 Hz, blocks of
 * 512 frames); the peer keeps its default patch and its control ports their default values.
 * Printed, one line: "PEER uri=... workload=... seconds=... cpu_s=... rtf=... rms_dbfs=... peak=...
 * nonfinite=...". rtf is the seconds of audio per second of process CPU time (all threads) spent in
 * the block loop: building the MIDI input, run() and the worker's work and responses; making the
 * instance is outside it. Flush-to-zero and denormals-are-zero are on, as in hosts.
 */
#define _POSIX_C_SOURCE 200809L
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/log/log.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>
#include <math.h>
#include <pmmintrin.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xmmintrin.h>

/* BLOCK is the most frames one run() gets and the length in every block-length option;
   MIDI_CAPACITY is the byte size of each atom port buffer; MAX_URIS and MAX_PORTS bound the static
   URI and control tables. */
enum { RATE = 44100, BLOCK = 512, MIDI_CAPACITY = 1 << 16, MAX_URIS = 1024, MAX_PORTS = 512 };

/* ---- The workloads: timed MIDI notes. ---- */

typedef struct {
  /* Absolute frame from the start of the workload; it becomes an offset within a block only when
     the input sequence is built. */
  int64_t frame;
  /* Status, key and velocity, copied as three bytes into one MIDI atom. */
  uint8_t bytes[3];
} Event;

typedef struct {
  Event* events;
  /* Grown by doubling in add_event; count entries are filled, capacity allocated. */
  size_t count, capacity;
  /* Length of the render: events at or after it are not stored, and the block loop stops here. */
  int64_t frames;
} Score;

/* Rounds non-negative times to the nearest frame: 0.25 s gives 11025.5, truncated to 11025. */
static int64_t frames_of(double seconds) { return (int64_t)(seconds * RATE + 0.5); }

static void add_event(Score* s, int64_t frame, uint8_t status, uint8_t key, uint8_t velocity) {
  /* For dense, every note-off falls at 30 s = 1323000 frames, which equals frames, so only the 32
     note-ons are kept. */
  if (frame >= s->frames) return; /* a note-off at the very end is never heard */
  if (s->count == s->capacity) {
    /* Starts at 256 events and doubles, so the 480 events of chords take one allocation and one
       growth to 512. */
    s->capacity = s->capacity ? 2 * s->capacity : 256;
    s->events = realloc(s->events, s->capacity * sizeof(Event));
    if (!s->events) abort();
  }
  s->events[s->count++] = (Event){frame, {status, key, velocity}};
}

static void add_note(Score* s, double start, double length, int key, int velocity) {
  add_event(s, frames_of(start), 0x90, (uint8_t)key, (uint8_t)velocity);
  /* The start and the length are rounded separately and then added; the note-off carries velocity
     0. */
  add_event(s, frames_of(start) + frames_of(length), 0x80, (uint8_t)key, 0);
}

/* Earlier first; at one frame note-offs before note-ons, otherwise in the order written. */
static int by_time(const void* a, const void* b) {
  const Event *x = a, *y = b;
  if (x->frame != y->frame) return x->frame < y->frame ? -1 : 1;
  /* Only the high nibble is compared, so the channel is ignored; at a shared frame a note-off
     sorts ahead of a note-on, so a retriggered key ends before it restarts. */
  if ((x->bytes[0] & 0xF0) != (y->bytes[0] & 0xF0)) return (x->bytes[0] & 0xF0) == 0x80 ? -1 : 1;
  return x < y ? -1 : (x > y);
}

/* Fills s from a workload name and returns 1 with the events sorted by by_time, or 0 for an
   unknown name. */
static int make_score(const char* name, Score* s) {
  memset(s, 0, sizeof *s);
  if (!strcmp(name, "kick")) {
    s->frames = frames_of(60.0);
    /* 120 hits on key 36, one every half second and each a quarter second long: the last starts at
       59.5 s and ends at 59.75 s, inside the render. */
    for (int i = 0; i * 0.5 < 60.0; ++i) add_note(s, i * 0.5, 0.25, 36, 127);
  } else if (!strcmp(name, "chords")) {
    static const int keys[] = {48, 52, 55, 59, 60, 64, 67, 71};
    s->frames = frames_of(60.0);
    /* Thirty eight-note chords 2 s apart, each held 1.9 s, so every chord ends 0.1 s before the
       next starts. */
    for (int i = 0; i * 2.0 < 60.0; ++i)
      for (size_t k = 0; k < sizeof keys / sizeof keys[0]; ++k) add_note(s, i * 2.0, 1.9, keys[k], 100);
  } else if (!strcmp(name, "dense")) {
    s->frames = frames_of(30.0);
    /* All 32 keys from 36 to 67 held from frame 0 through the whole 30 s. */
    for (int key = 36; key <= 67; ++key) add_note(s, 0.0, 30.0, key, 100);
  } else {
    return 0;
  }
  /* qsort is not stable: the comparison falls back on the position, which is the order written. */
  qsort(s->events, s->count, sizeof(Event), by_time);
  return 1;
}

/* ---- What the host offers the plug-in. ---- */

static char* uris[MAX_URIS];
/* Number of URIs mapped so far; uris[i] holds the URI whose URID is i + 1. */
static uint32_t uri_count;

/* Linear search, appending a copy of any new URI. URIDs start at 1 because 0 is the failure value,
   which is returned once the table is full. main also calls this directly with a NULL handle. */
static LV2_URID map_uri(LV2_URID_Map_Handle handle, const char* uri) {
  (void)handle;
  for (uint32_t i = 0; i < uri_count; ++i)
    if (!strcmp(uris[i], uri)) return i + 1;
  if (uri_count == MAX_URIS) return 0;
  uris[uri_count] = strdup(uri);
  return ++uri_count;
}

static const char* unmap_uri(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
  (void)handle;
  /* 0 and any URID not yet handed out give NULL. */
  return (urid >= 1 && urid <= uri_count) ? uris[urid - 1] : NULL;
}

/* Both log functions ignore the message type and write everything to stderr. */
static int log_printf(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list args) {
  (void)handle;
  (void)type;
  return vfprintf(stderr, format, args);
}

/* Variadic entry of the log feature; it forwards its arguments to log_printf. */
static int log_message(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = log_printf(handle, type, format, args);
  va_end(args);
  return n;
}

/* The worker runs its work at once, on this thread (so its cost is counted), and keeps the
 * responses for after the block, when the plug-in may take them. */
typedef struct {
  LilvInstance* instance;
  /* Filled in after instantiation; it stays NULL when the plug-in offers no worker interface. */
  const LV2_Worker_Interface* interface;
  /* Responses are stored back to back, each as a 4-byte size followed by that many bytes. */
  unsigned char responses[1 << 16];
  /* Bytes of responses in use; reset to 0 once they are delivered. */
  size_t used;
} Worker;

static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
  Worker* w = handle;
  /* A response that would overrun the store is rejected and nothing of it is written. */
  if (w->used + sizeof(uint32_t) + size > sizeof w->responses) return LV2_WORKER_ERR_NO_SPACE;
  memcpy(w->responses + w->used, &size, sizeof size);
  memcpy(w->responses + w->used + sizeof size, data, size);
  w->used += sizeof size + size;
  return LV2_WORKER_SUCCESS;
}

/* The plug-in's schedule call runs work() at once, inside run(), so the work's CPU time falls
   inside the measured loop; without a worker interface it reports an unknown error. */
static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
  Worker* w = handle;
  if (!w->interface) return LV2_WORKER_ERR_UNKNOWN;
  return w->interface->work(lilv_instance_get_handle(w->instance), respond, w, size, data);
}

/* Hands each stored response to work_response in the order it arrived, then empties the store and
   calls end_run if the plug-in has one; main calls it only when interface is set. */
static void deliver_responses(Worker* w) {
  size_t at = 0;
  while (at < w->used) {
    uint32_t size;
    /* memcpy rather than a cast, because a stored size can start at any byte offset. */
    memcpy(&size, w->responses + at, sizeof size);
    w->interface->work_response(lilv_instance_get_handle(w->instance), size, w->responses + at + sizeof size);
    at += sizeof size + size;
  }
  w->used = 0;
  if (w->interface && w->interface->end_run) w->interface->end_run(lilv_instance_get_handle(w->instance));
}

/* CPU time of the whole process, so threads the plug-in starts are counted too. */
static double cpu_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: lv2play URI kick|chords|dense\n");
    return 2;
  }
  Score score;
  if (!make_score(argv[2], &score)) {
    fprintf(stderr, "lv2play: no workload '%s'\n", argv[2]);
    return 2;
  }
  _mm_setcsr(_mm_getcsr() | 0x8040); /* flush to zero, denormals are zero */

  LilvWorld* world = lilv_world_new();
  /* Loads every installed LV2 bundle so that the URI can be looked up. */
  lilv_world_load_all(world);
  LilvNode* uri = lilv_new_uri(world, argv[1]);
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
  if (!plugin) {
    fprintf(stderr, "lv2play: no LV2 plug-in %s installed\n", argv[1]);
    return 1;
  }

  /* The handles are NULL because the map and unmap callbacks work on the file's static tables. */
  LV2_URID_Map map = {NULL, map_uri};
  LV2_URID_Unmap unmap = {NULL, unmap_uri};
  LV2_Log_Log log = {NULL, log_message, log_printf};
  /* Zeroed, so schedule refuses work until the instance and interface are set below. */
  Worker worker = {0};
  LV2_Worker_Schedule scheduler = {&worker, schedule};
  /* The options point at these locals, which stay in scope for the instance's whole life because
     they live until main returns. */
  const int32_t block = BLOCK, sequence = MIDI_CAPACITY;
  const float rate = RATE;
  const LV2_URID int_type = map_uri(NULL, LV2_ATOM__Int), float_type = map_uri(NULL, LV2_ATOM__Float);
  /* The list ends with an all-zero entry; the minimum, maximum and nominal block lengths are all
     512. */
  LV2_Options_Option options[] = {
      {LV2_OPTIONS_INSTANCE, 0, map_uri(NULL, LV2_BUF_SIZE__minBlockLength), sizeof block, int_type, &block},
      {LV2_OPTIONS_INSTANCE, 0, map_uri(NULL, LV2_BUF_SIZE__maxBlockLength), sizeof block, int_type, &block},
      {LV2_OPTIONS_INSTANCE, 0, map_uri(NULL, LV2_BUF_SIZE__nominalBlockLength), sizeof block, int_type,
       &block},
      {LV2_OPTIONS_INSTANCE, 0, map_uri(NULL, LV2_BUF_SIZE__sequenceSize), sizeof sequence, int_type,
       &sequence},
      {LV2_OPTIONS_INSTANCE, 0, map_uri(NULL, "http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof rate,
       float_type, &rate},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL}};
  LV2_Feature features[] = {{LV2_URID__map, &map},
                            {LV2_URID__unmap, &unmap},
                            {LV2_LOG__log, &log},
                            {LV2_WORKER__schedule, &scheduler},
                            {LV2_OPTIONS__options, options},
                            {LV2_BUF_SIZE__boundedBlockLength, NULL},
                            {LV2_BUF_SIZE__fixedBlockLength, NULL}};
  /* NULL-terminated list that lilv passes to the plug-in at instantiation. */
  const LV2_Feature* feature_list[] = {&features[0], &features[1], &features[2], &features[3],
                                       &features[4], &features[5], &features[6], NULL};

  /* Any required feature missing from features ends the program before instantiation; optional
     features are not checked. */
  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  LILV_FOREACH(nodes, i, required) {
    const char* needed = lilv_node_as_uri(lilv_nodes_get(required, i));
    int offered = 0;
    for (size_t f = 0; f < sizeof features / sizeof features[0]; ++f)
      offered |= !strcmp(features[f].URI, needed);
    if (!offered) {
      fprintf(stderr, "lv2play: %s needs %s, which this host does not offer\n", argv[1], needed);
      return 1;
    }
  }
  lilv_nodes_free(required);

  LilvInstance* instance = lilv_plugin_instantiate(plugin, RATE, feature_list);
  if (!instance) {
    fprintf(stderr, "lv2play: %s could not be instantiated\n", argv[1]);
    return 1;
  }
  worker.instance = instance;
  /* NULL when the plug-in has no worker; the block loop then skips delivering responses. */
  worker.interface = lilv_instance_get_extension_data(instance, LV2_WORKER__interface);

  /* Every port gets a buffer: audio and CV ones a block, controls their default, atom ports a
   * sequence (the input carries the MIDI, the output is handed back empty each block). */
  LilvNode* audio_class = lilv_new_uri(world, LV2_CORE__AudioPort);
  LilvNode* cv_class = lilv_new_uri(world, LV2_CORE__CVPort);
  LilvNode* control_class = lilv_new_uri(world, LV2_CORE__ControlPort);
  LilvNode* atom_class = lilv_new_uri(world, LV2_ATOM__AtomPort);
  LilvNode* input_class = lilv_new_uri(world, LV2_CORE__InputPort);
  const uint32_t port_count = lilv_plugin_get_num_ports(plugin);
  /* Port numbers index controls, and the output and atom counts index their arrays, so every port
     must fit MAX_PORTS. */
  if (port_count > MAX_PORTS) return 1;
  /* Static, so these arrays stay off the stack; controls is indexed by port number, outputs is
     packed by count. */
  static float controls[MAX_PORTS];
  static float* outputs[MAX_PORTS];
  size_t output_count = 0;
  LV2_Atom_Sequence* midi_in = NULL;
  LV2_Atom_Sequence* atom_outs[MAX_PORTS];
  size_t atom_out_count = 0;
  for (uint32_t p = 0; p < port_count; ++p) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    const int input = lilv_port_is_a(plugin, port, input_class);
    if (lilv_port_is_a(plugin, port, audio_class) || lilv_port_is_a(plugin, port, cv_class)) {
      float* buffer = calloc(BLOCK, sizeof(float));
      /* Only audio outputs are metered; CV outputs and all inputs get zeroed buffers that nothing
         here reads or writes. */
      if (!input && lilv_port_is_a(plugin, port, audio_class)) outputs[output_count++] = buffer;
      lilv_instance_connect_port(instance, p, buffer);
    } else if (lilv_port_is_a(plugin, port, control_class)) {
      LilvNode* fallback = NULL;
      lilv_port_get_range(plugin, port, &fallback, NULL, NULL);
      /* The port's default, or 0 when the plug-in declares none. */
      controls[p] = fallback ? lilv_node_as_float(fallback) : 0.0f;
      lilv_node_free(fallback);
      lilv_instance_connect_port(instance, p, &controls[p]);
    } else if (lilv_port_is_a(plugin, port, atom_class)) {
      LV2_Atom_Sequence* buffer = calloc(1, MIDI_CAPACITY);
      /* The first atom input carries the MIDI; any further atom inputs keep their zeroed buffers. */
      if (input && !midi_in)
        midi_in = buffer;
      else if (!input)
        atom_outs[atom_out_count++] = buffer;
      lilv_instance_connect_port(instance, p, buffer);
    } else {
      /* Ports of any other class are connected to NULL. */
      lilv_instance_connect_port(instance, p, NULL);
    }
  }
  /* A peer needs an atom input and at least one audio output to be played at all. */
  if (!midi_in || output_count == 0) {
    fprintf(stderr, "lv2play: %s has no MIDI input or no audio output\n", argv[1]);
    return 1;
  }

  /* midi_event types each forged event, and chunk marks an output buffer as free space. */
  const LV2_URID midi_event = map_uri(NULL, LV2_MIDI__MidiEvent);
  const LV2_URID chunk = map_uri(NULL, LV2_ATOM__Chunk);
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, &map);
  /* Activation comes before the first clock read, so it is not timed. */
  lilv_instance_activate(instance);

  double sum = 0.0, peak = 0.0;
  long nonfinite = 0;
  size_t next = 0;
  /* Everything up to the second clock read is timed, including the level scan of the outputs. */
  const double before = cpu_seconds();
  for (int64_t start = 0; start < score.frames; start += BLOCK) {
    /* The last block can be short: kick's 2646000 frames are 5167 full blocks and one block of
       496. */
    const uint32_t frames = (uint32_t)(score.frames - start < BLOCK ? score.frames - start : BLOCK);
    LV2_Atom_Forge_Frame frame;
    /* The forge is pointed at the start of the MIDI buffer each block, overwriting the previous
       sequence. */
    lv2_atom_forge_set_buffer(&forge, (uint8_t*)midi_in, MIDI_CAPACITY);
    /* Unit 0 makes the event times frame offsets. */
    lv2_atom_forge_sequence_head(&forge, &frame, 0);
    /* next carries over between blocks; since the events are sorted, each is written once, in the
       block that holds its frame. */
    for (; next < score.count && score.events[next].frame < start + frames; ++next) {
      /* The offset within the block: an event at frame 11025 lands in the block starting at 10752,
         at offset 273. */
      lv2_atom_forge_frame_time(&forge, score.events[next].frame - start);
      lv2_atom_forge_atom(&forge, 3, midi_event);
      lv2_atom_forge_write(&forge, score.events[next].bytes, 3);
    }
    lv2_atom_forge_pop(&forge, &frame);
    for (size_t a = 0; a < atom_out_count; ++a) {
      /* Each atom output is handed back as a Chunk whose size is the writable space; the plug-in
         replaces it with its own output during run(). */
      atom_outs[a]->atom.size = MIDI_CAPACITY - sizeof(LV2_Atom);
      atom_outs[a]->atom.type = chunk;
    }
    lilv_instance_run(instance, frames);
    /* Responses gathered during run() are given to the plug-in only after it returns. */
    if (worker.interface) deliver_responses(&worker);
    for (size_t o = 0; o < output_count; ++o) {
      for (uint32_t i = 0; i < frames; ++i) {
        const double x = outputs[o][i];
        /* Non-finite samples are counted but left out of sum and peak. */
        if (!isfinite(x)) {
          ++nonfinite;
          continue;
        }
        sum += x * x;
        if (fabs(x) > peak) peak = fabs(x);
      }
    }
  }
  const double cpu = cpu_seconds() - before;
  lilv_instance_deactivate(instance);

  const double seconds = (double)score.frames / RATE;
  /* RMS over every sample of every audio output; non-finite samples still count in the divisor. */
  const double rms = sqrt(sum / ((double)score.frames * (double)output_count));
  printf("PEER uri=%s workload=%s seconds=%.1f cpu_s=%.4f rtf=%.2f rms_dbfs=%.1f peak=%.4f nonfinite=%ld\n",
         argv[1], argv[2], seconds, cpu, seconds / cpu, rms > 0 ? 20.0 * log10(rms) : -999.0, peak,
         nonfinite);
  lilv_instance_free(instance);
  lilv_node_free(uri);
  lilv_world_free(world);
  return 0;
}
