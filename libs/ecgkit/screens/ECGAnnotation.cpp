/*
 * Gives a beat mark a layer that draws itself, made in the constructor and detached in the
 * destructor, so a layer tree that shares the layer stops showing the mark once its owner is gone.
 */
#include "screens/ECGAnnotation.h"

#include "platform/graphics/GraphicsContext.h"

namespace ritmova {

namespace {

class ECGAnnotationLayer : public platform::ui::Layer {
 public:
  void drawInContext(platform::graphics::GraphicsContext& ctx) const override {
    // Saved and restored so that these settings do not carry over into later drawing.
    ctx.saveGState();
    ctx.setShouldAntialias(false);
    ctx.setStrokeColor(platform::graphics::Color::black());
    ctx.setFillColor(platform::graphics::Color::black());
    ctx.setLineWidth(2);
    double x = frame.midX(), bottom = frame.maxY();
    platform::graphics::Path tick;
    tick.moveTo({x, bottom});
    tick.lineTo({x, bottom - 5});
    ctx.stroke(tick);
    ctx.restoreGState();
  }
};

}  // namespace

ECGAnnotation::ECGAnnotation() : layer_(std::make_shared<ECGAnnotationLayer>()) {}

ECGAnnotation::~ECGAnnotation() {
  layer_->removeFromSuperlayer();
}

}  // namespace ritmova
