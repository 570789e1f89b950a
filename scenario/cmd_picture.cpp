// Picture, background, CG and sprite commands.
// Stand-ins: each command consumes exactly its bytes (header + string) and
// goes on in MODE_SCRIPT; each step does nothing.
#include "scenario/scenario.h"

// stand-in
const std::uint8_t* CScenario::CmdLoadEventCg(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLoadBg(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdRebuildScreen(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLoadChara(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdShowChara(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLoadLayer(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdShowCharaFade(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLoadLayerChara(const std::uint8_t* cmd) { return ScrContinue(cmd); }

// stand-in
const std::uint8_t* CScenario::CmdLoadImage(const std::uint8_t* cmd) { return ScrContinue(cmd); }
