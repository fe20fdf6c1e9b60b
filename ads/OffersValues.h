// OffersValues: how the readers of the "offers" configuration take its values, and the one
// form of their warnings.
//
// A value of the wrong kind is never read as something else: the reader writes one warning
// naming the path, the value and what it uses instead, then does what a missing member
// gets. Numbers are JSON numbers or texts that read as one ("30"); switches are JSON
// booleans or the texts "true" and "false" in any case, as the JSON reader takes them.
// Warnings go straight to the engine log.
#pragma once

#include <optional>
#include <string>

#include "engine/format/JsonNode.h"

namespace GameDev::InterstitialManager::OffersValues {

// "<path> = <value>: <problem>; <instead>" at warning level.
void Warn(const std::string& path, const engine::JsonNode& value, const std::string& problem, const std::string& instead);

// Whether the node is present (neither missing nor null) and of `kind`; a present node of
// another kind warns.
bool Present(const engine::JsonNode& node, engine::JsonKind kind, const std::string& path, const std::string& instead);
// The member when Present, else the missing node.
engine::JsonNode Member(const engine::JsonNode& parent, const std::string& name, engine::JsonKind kind,
                        const std::string& path, const std::string& instead);
// The object offers/config/<section> of the stored configuration, each level Present as an
// object; else the missing node. `path` gets the section's path.
engine::JsonNode StoredSection(const std::string& section, const std::string& instead, std::string& path);

std::optional<double> NumberOf(const engine::JsonNode& node);
std::optional<bool> SwitchOf(const engine::JsonNode& node);
// A whole number from 0 to the int maximum.
std::optional<int> CountOf(const engine::JsonNode& node);

// The stored configuration (the preference "default_storage_configs"), parsed; the missing
// node when it is absent, empty or unreadable (`error` then names why, "" when absent).
engine::JsonNode StoredConfiguration(std::string* error = nullptr);

}  // namespace GameDev::InterstitialManager::OffersValues
