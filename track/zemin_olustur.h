#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

// The road's conveyor: three ground segments that leapfrog one another along +z. Entering a
// segment's marker moves the segment behind the car beyond the one ahead, empties it, refills
// it with obstacles (a pattern row chosen by the speed step), coins and a magnet, and hides it
// until the car enters its show marker. Obstacles, coins and magnets only change parent: no
// object is made or destroyed while driving.
class ZeminOlustur : public platform::Component {
 public:
  // One obstacle slot across the road: positions 0 to 3 are the outer left, inner left, inner
  // right and outer right lanes. Outer obstacles go to 0 and 3, inner ones to 1 and 2.
  using Slot = std::array<platform::SceneObject*, 4>;

  // Segment lengths in metres; a recycled segment lands exactly at the end of the one it follows.
  static constexpr float kZ1Length = 258.84F;
  static constexpr float kZ2Length = 245.98F;
  static constexpr float kZ3Length = 136.9F;
  static constexpr std::array<float, 3> kLengths = {kZ1Length, kZ2Length, kZ3Length};
  // Where a placed magnet object sits under its magnet position (metres, local).
  static constexpr float kMagnetDrop = -0.76F;

  // Which single placement a slot operation makes on its draws 4 and 5.
  enum class Variant : std::uint8_t { kA, kB, kC, kD };
  // A slot array by its field name, with its segment (0 to 2).
  struct NamedSlot {
    std::string_view name;
    Slot ZeminOlustur::*slot;
    std::size_t segment;
  };
  // A slot operation by its name: the slot it fills (index into slots()), its segment's pools
  // and its variant.
  struct SlotOperation {
    std::string_view name;
    std::size_t slot;
    std::size_t segment;
    Variant variant;
  };

  std::int32_t aracHizi = 0;
  platform::SceneObject* yol1ic = nullptr;
  platform::SceneObject* yol1dis = nullptr;
  platform::SceneObject* yol2ic = nullptr;
  platform::SceneObject* yol2dis = nullptr;
  platform::SceneObject* yol3ic = nullptr;
  platform::SceneObject* yol3dis = nullptr;
  Slot engelaZ1d{};
  Slot engelbZ1d{};
  Slot engelcZ1d{};
  Slot engeldZ1d{};
  Slot engeleZ1d{};
  Slot engelfZ1d{};
  Slot engelgZ1d{};
  Slot engelhZ1d{};
  Slot engeliZ1d{};
  Slot engeljZ1d{};
  Slot engelkZ1d{};
  Slot engellZ1d{};
  Slot engelmZ1d{};
  Slot engelnZ1d{};
  Slot engeloZ1d{};
  Slot engelpZ1d{};
  Slot engelaZ2d{};
  Slot engelbZ2d{};
  Slot engelcZ2d{};
  Slot engeldZ2d{};
  Slot engeleZ2d{};
  Slot engelfZ2d{};
  Slot engelgZ2d{};
  Slot engelhZ2d{};
  Slot engeliZ2d{};
  Slot engeljZ2d{};
  Slot engelkZ2d{};
  Slot engellZ2d{};
  Slot engelmZ2d{};
  Slot engelnZ2d{};
  Slot engeloZ2d{};
  Slot engelpZ2d{};
  Slot engelrZ2d{};
  Slot engelsZ2d{};
  Slot engeltZ2d{};
  Slot engelaZ3d{};
  Slot engelbZ3d{};
  Slot engelcZ3d{};
  Slot engeldZ3d{};
  Slot engeleZ3d{};
  Slot engelfZ3d{};
  Slot engelgZ3d{};
  Slot engelhZ3d{};
  Slot engeliZ3d{};
  Slot engelkZ3d{};
  // Magnet positions of each segment; the first three are used.
  std::vector<platform::SceneObject*> z1magnetPool;
  std::vector<platform::SceneObject*> z2magnetPool;
  std::vector<platform::SceneObject*> z3magnetPool;
  platform::SceneObject* yol1coinpool = nullptr;
  platform::SceneObject* yol2coinpool = nullptr;
  platform::SceneObject* yol3coinpool = nullptr;
  // Each child is one coin position.
  platform::SceneObject* yol1Coinkonum = nullptr;
  platform::SceneObject* yol2Coinkonum = nullptr;
  platform::SceneObject* yol3Coinkonum = nullptr;
  // Last coin returned by coinTemizle.
  platform::SceneObject* coinObje = nullptr;
  // Last coin draw of coinGetir (0 or 1).
  std::int32_t alfa = 0;
  // Last coin placed by coinGetir.
  platform::SceneObject* coinGecici = nullptr;
  // Last obstacle placed by a slot operation.
  platform::SceneObject* gecici = nullptr;
  // Last configuration draw of a slot operation (0 to 5).
  std::int32_t a = 0;
  // Last obstacle returned by engelTemizlik.
  platform::SceneObject* nesne = nullptr;
  // Magnet objects of each segment; the first two are used.
  std::vector<platform::SceneObject*> miknatisObj1;
  std::vector<platform::SceneObject*> miknatisObj2;
  std::vector<platform::SceneObject*> miknatisObj3;
  // Last magnet-position draw (0 to 2) and magnet-object draw (0 or 1).
  std::int32_t mikKonum = 0;
  std::int32_t objrnd = 0;
  platform::SceneObject* z1 = nullptr;
  platform::SceneObject* z2 = nullptr;
  platform::SceneObject* z3 = nullptr;
  // Segment markers armed.
  bool Z1 = true;
  bool Z2 = true;
  bool Z3 = true;
  // Show markers armed.
  bool o1 = false;
  bool o2 = true;
  bool o3 = false;

  // Builds segments 2 and 3 and hides them; segment 1 keeps what the scene placed on it.
  void start() override;
  // The marker handling: recycles or shows a segment by the marker's tag.
  void onTriggerEnter(platform::Collider& other) override;

  // Build segment 1, 2, 3: clean-up, pattern row for the speed step, coins, magnet.
  void z1Olustur();
  void z2Olustur();
  void z3Olustur();
  // Obstacle clean-up of segment 1, 2, 3: every slot back to the segment's pools.
  void Yol1Temizlik();
  void Yol2Temizlik();
  void Yol3Temizlik();
  // Activates every child of the pool that is not active in the scene.
  void engelGorunurYap(platform::SceneObject* engelPool);
  // Takes the coin of every coin position back to the end of the coin pool.
  void coinTemizle(platform::SceneObject* coinKonum, platform::SceneObject* coinPool);
  // Puts a coin from the front of the pool on each coin position with chance one half.
  void coinGetir(platform::SceneObject* coinKonum, platform::SceneObject* coinPool);
  // Sends the obstacle of each slot position back to the pool of its kind, at world (0, 0, 0).
  void engelTemizlik(const Slot& engelKonum, platform::SceneObject* engelPoolic,
                     platform::SceneObject* engelPooldis);
  // Places one of the first two magnet objects, active, at one of the first three positions.
  void mikOlustur(std::span<platform::SceneObject* const> mikkonum,
                  std::span<platform::SceneObject* const> obj);
  // Runs one slot operation: fills its slot with one or two obstacles by a draw of 0 to 5.
  void engelKoy(const SlotOperation& operation);

  // The 45 slot arrays in declaration order.
  [[nodiscard]] static std::span<const NamedSlot> slots();
  // The 45 slot operations, yol1Engelone to yol3Engelten.
  [[nodiscard]] static std::span<const SlotOperation> slotOperations();
  // The slot array named `name`, or nullptr.
  [[nodiscard]] Slot* slot(std::string_view name);

  [[nodiscard]] const platform::OperationTable& operations() const override;
  [[nodiscard]] std::string_view typeName() const override { return "ZeminOlustur"; }
  [[nodiscard]] std::vector<platform::WiredField> requiredFields() const override;

 private:
  // Build, clean-up and recycle of segment 0, 1 or 2; a recycle moves the segment to `offset`
  // beyond `after`, builds it and hides it.
  void build(std::size_t segment);
  void cleanUp(std::size_t segment);
  void recycle(std::size_t segment, const platform::SceneObject* after, float offset);
  // One placement from `pool` to slot position `position`; skipped when either is missing.
  void place(const Slot& slot, std::size_t position, platform::SceneObject* pool);
  // Logs once that a pool ran dry, so a scene short of objects is found without flooding.
  void reportEmptyPool(std::string_view kind);

  bool emptyPoolReported_ = false;
};
