#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Component;

// The named operations of one component class: what delayed calls and the automation
// driver resolve names through, so the game's own operation names are the names used.
class OperationTable {
 public:
  using Operation = std::function<void(Component&)>;

  // Registers `operation` under `name`; a later entry with the same name replaces it.
  void add(std::string_view name, Operation operation);
  // The operation registered under `name`, or nullptr.
  [[nodiscard]] const Operation* find(std::string_view name) const;
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, Operation>> entries_;
};

// Builds a table from member functions: operationsOf<Car>({{"drive", &Car::drive}}).
template <class T>
OperationTable operationsOf(
    std::initializer_list<std::pair<std::string_view, void (T::*)()>> list) {
  OperationTable table;
  for (const auto& entry : list) {
    auto member = entry.second;
    table.add(entry.first, [member](Component& c) { (static_cast<T&>(c).*member)(); });
  }
  return table;
}

}  // namespace platform
