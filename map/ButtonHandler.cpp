/*
 * Turns a pointer click into OnClick, ignoring the event's data.
 */
#include "map/ButtonHandler.h"

void ButtonHandler::OnPointerClick(engine::PointerEventData&) { OnClick(); }
