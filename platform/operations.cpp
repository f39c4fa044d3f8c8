/*
 * Finds names by linear search; add keeps each name unique, and adding a new one may reallocate
 * the list, invalidating pointers find returned earlier.
 */
#include "platform/operations.h"

namespace platform {

void OperationTable::add(std::string_view name, Operation operation) {
  for (auto& [existing, op] : entries_) {
    if (existing == name) {
      op = std::move(operation);
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::move(operation));
}

const OperationTable::Operation* OperationTable::find(std::string_view name) const {
  for (const auto& [existing, op] : entries_) {
    if (existing == name) {
      return &op;
    }
  }
  return nullptr;
}

}  // namespace platform
