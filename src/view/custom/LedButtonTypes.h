// Enumerations shared by the LED and button option classes and the LED and button window: which LED,
// GPIO, button, button event or link-quality level a field belongs to.
#pragma once

#include <cstdint>

// A LED. LED1 to LED7 are 1 to 7, the power LED is 8; an LED-selection field stores the number, and 0
// there means no LED.
enum led_t : uint8_t {
  LED_NONE = 0,
  LED_1 = 1,
  LED_2 = 2,
  LED_3 = 3,
  LED_4 = 4,
  LED_5 = 5,
  LED_6 = 6,
  LED_7 = 7,
  LED_POWER = 8,
};

// The firmware's 4-bit GPIO code of a LED or button mapping; 0 means not mapped.
enum gpio_t : uint8_t {
  GPIO_NOT_MAPPED = 0,
};

// A push button.
enum button_t : uint8_t {
  BUTTON_STANDBY = 0,
  BUTTON_FACTORY_RESET = 1,
  BUTTON_GEN_ENCRYP_KEY = 2,
  BUTTON_SIMPLE_CONNECT = 3,
};

// An event triggered by holding a button.
enum button_event_t : uint8_t {
  BTN_EVENT_FACTORY_RESET = 0,
  BTN_EVENT_GEN_ENCRYP_KEY = 1,
  BTN_EVENT_SC_STOP = 2,
  BTN_EVENT_SC_START = 3,
  BTN_EVENT_EXIT_STANDBY = 4,
  BTN_EVENT_ENTER_STANDBY = 5,
};

// The input a K7 button is wired to.
enum button_input_t : uint8_t {
  BUTTON_INPUT_DISABLED = 0,
  BUTTON_INPUT_1 = 1,
  BUTTON_INPUT_2 = 2,
};

// A link-quality level: 0 to 4 for the firmware's LEV1 to LEV5.
enum threshold_level_t : uint8_t {
  QTY_LEVEL_1 = 0,
  QTY_LEVEL_2 = 1,
  QTY_LEVEL_3 = 2,
  QTY_LEVEL_4 = 3,
  QTY_LEVEL_5 = 4,
};
