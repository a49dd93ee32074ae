#include "module/publicComponents/RendererManager.h"

#include "container/ControllerContainer.h"
#include "module/cardInfo/CardInfoController.h"
#include "orvel/exception/IllegalStateException.h"

namespace tarvek {

RendererManager::RendererManager(orvel::ICommand* command, WindowContainer* windowContainer,
                                 ControllerContainer* controllerContainer)
    : orvel::Controller(command), windowContainer(windowContainer), controllerContainer(controllerContainer) {
  CardInfoController* cardInfo = controllerContainer ? controllerContainer->cardInfoController : nullptr;
  if (!cardInfo) throw orvel::IllegalStateException("RendererManager: the card detail controller is not built yet");
  cardCheckInfoClickHandler = rt::Handler(cardInfo, &CardInfoController::showWindow);
}

}  // namespace tarvek
