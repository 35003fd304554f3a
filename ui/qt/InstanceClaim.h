// Deciding at start whether this process is the first instance for this
// user, and handing the command-line text to the running one when it is
// not. Runs before any Qt object exists.
//
// The first instance holds an exclusive lock on "Talvoro.lock" for its whole
// life and listens on the socket "Talvoro" beside it, in a directory that
// only the user can reach. The kernel drops the lock when the process ends
// in any way, so a killed instance never blocks the next start.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "ui/qt/UniqueFd.h"

// The per-user directory for the lock and the socket: $XDG_RUNTIME_DIR when
// it is a private directory of this user, otherwise /tmp/talvoro-UID,
// created with mode 0700. Empty when neither is safe to use.
std::string InstanceDirectory();

struct InstanceClaim {
  enum class Role {
    First,       // this process is the instance; `lock` is held
    HandedOver,  // the running instance has handled the text
    Alone,       // no safe place for the lock: run without single instance
    NoAnswer,    // an instance holds the lock but never took the text
  };
  Role role = Role::Alone;
  UniqueFd lock;
  std::string socketPath;
};

// Takes the lock, or hands `text` over to the instance that holds it and
// waits until that instance has handled it. An instance that is still
// starting gets `patience` to begin listening.
InstanceClaim ClaimOrHandOver(const std::string& directory,
                              std::u16string_view text,
                              std::chrono::milliseconds patience);
