#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/thwonk/PluginOpener.h"

// `thwonk editor`: opens the deliverable's editor offscreen like a host, runs a script of mouse events
// and plays, and writes the surface as a PNG; optionally shows it in a real window afterwards.
struct EditorOptions {
  std::string output;
  std::optional<std::string> program;
  std::string stateFile;
  std::string programFile;
  std::vector<std::string> settings;
  std::string page;
  int rate = 44100;
  int block = 512;
  double tempo = 120.0;
  std::vector<std::string> notes;
  std::string midiFile;
  std::string workload;
  std::string wav;
  std::string dumpControls;
  bool log = false;
  std::string saveState;
  bool window = false;
  std::optional<double> quitAfter;

  // Events and hook answers in command-line order: (option name, text).
  std::vector<std::pair<std::string, std::string>> script;
};

// Adds the subcommand; its parse fills options.
CLI::App* AddEditorCommand(CLI::App& app, EditorOptions& options);
// Collects the events and answers in the order they were given, once the command line is parsed.
void CollectEditorScript(CLI::App& command, EditorOptions& options);
int RunEditor(const EditorOptions& options, PluginFormat format, const std::string& pluginPath);
