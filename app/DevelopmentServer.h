#pragma once
// Development builds talk to the reference server on this machine. It keeps its CA in its
// default data folder, so a by-hand run finds it without a --ca option.

#include <filesystem>
#include <string>

// The CA bundle the game trusts: the one given on the command line, else the build's, else
// (development builds) the local server's ca.pem when that server ever ran here; empty
// means the system's.
std::string TrustedCaBundle(const std::string& given);

// ca.pem in the data folder of shrine-server (engine/platform/DataFolder.h); empty when
// there is none.
std::filesystem::path LocalServerCaFile();
